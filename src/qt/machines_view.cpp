/*
 * Shows openMSX's machine descriptions grouped by generation, checks in a worker thread which of
 * them can run on this computer, copies in the player's system ROMs, and writes the player's
 * choice for each of six rows to machines.txt. runJob starts the worker, which copies ROMs, lists
 * the machines, reuses saved answers unless asked to test again, then tests the rest. Each result
 * comes back to the window as a queued call tagged with a job number; a call whose number no
 * longer matches m_job is dropped. showMachines, showAnswer and jobDone update the tree and
 * progress bar, and each can lead to fillChoices rebuilding the six combo boxes from m_machines,
 * m_answers and the rows read from machines.txt.
 */
#include "qt/machines_view.h"

#include "gui/bytes.h"
#include "machines/machine_choice.h"
#include "machines/openmsx_places.h"
#include "machines/system_roms.h"
#include "platform/regular_file.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <thread>

namespace fern {

namespace {

// Upper limit, 64 KiB, on how much of machines.txt is read.
constexpr std::size_t MachineFileLimit = 64 * 1024;
// Columns comes last, so it equals the number of columns before it.
enum Column { Name, Maker, Model, Year, Keyboard, Drive, CanRun, Columns };

QString shown(const std::string& bytes)
{
    return toQt(bytes);
}

// Without an answer, "testing…" is shown while a job runs and "not tested" once it is over.
QString canRunText(const machines::Answer* answer, bool testing)
{
    if (!answer)
        return testing ? "testing…" : "not tested";
    return answer->canRun ? QString("yes") : "no: " + QString::fromStdString(answer->reason);
}

struct RowName {
    const char* type;
    int frequency;
};
// The six choice rows. Their order is shared by the grid, by m_choices and by the index handed to
// choose(), so Rows[i] and m_choices[i] always describe the same row.
constexpr RowName Rows[] = {{"MSX1", 50}, {"MSX1", 60}, {"MSX2", 50}, {"MSX2", 60}, {"MSX2+", 50}, {"MSX2+", 60}};

} // namespace

MachinesView::MachinesView(std::string emulatorFolder, std::string openmsx, QWidget* parent)
    : QDialog(parent), m_folder(std::move(emulatorFolder)), m_openmsx(std::move(openmsx))
{
    setObjectName("Machines");
    setWindowTitle("Machines");
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);

    auto* where = new QLabel(
        "openMSX looks for machines in /usr/share/openmsx/machines and " + shown(machines::openMsxHome()) +
        "/share/machines, and for their system ROMs in " + shown(machines::userSystemRoms()) +
        " (and /usr/share/openmsx/systemroms). The system ROMs must be your own, dumped from an MSX you own. "
        "Add them with the button below or drop their files on this window: they are copied, never moved or "
        "overwritten; zip and gzip files are copied as they are.");
    where->setObjectName("whereLine");
    where->setWordWrap(true);
    layout->addWidget(where);

    m_list = new QTreeWidget;
    m_list->setObjectName("machineList");
    m_list->setAccessibleName("Machines openMSX knows");
    m_list->setColumnCount(Columns);
    m_list->setHeaderLabels({"Machine", "Maker", "Model", "Year", "Keyboard", "Drive", "Can run here"});
    m_list->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_list->setColumnWidth(Name, 200);
    m_list->setColumnWidth(Maker, 95);
    m_list->setColumnWidth(Model, 95);
    m_list->setColumnWidth(Year, 45);
    m_list->setColumnWidth(Keyboard, 70);
    m_list->setColumnWidth(Drive, 40);
    // The selected machine's whole answer, which the column cuts short, in the line below.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Only machine items show anything here: group headers have no parent, and a machine that
        // is not yet listed as readable has no CanRun text.
        if (item && item->parent() && !item->text(CanRun).isEmpty())
            m_status->setText(item->text(Name) + ": " + item->text(CanRun));
    });
    m_list->setRootIsDecorated(true);
    layout->addWidget(m_list, 1);

    m_progress = new QProgressBar;
    m_progress->setObjectName("testProgress");
    m_progress->setAccessibleName("Machines tested");
    m_progress->setFormat("%v of %m machines tested");
    layout->addWidget(m_progress);

    auto* choices = new QGridLayout;
    auto* heading = new QLabel("&Choose the machine for each row of emulator/machines.txt (the machines that can run here):");
    heading->setObjectName("choiceHeading");
    layout->addWidget(heading);
    int index = 0;
    for (const RowName& row : Rows) {
        const QString name = QString("%1 %2Hz").arg(row.type).arg(row.frequency);
        auto* label = new QLabel(name + ":");
        auto* combo = new QComboBox;
        combo->setObjectName(QString("choice_%1_%2").arg(row.type).arg(row.frequency));
        combo->setAccessibleName(name);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        label->setBuddy(combo);
        // The heading's mnemonic moves focus to the first combo box.
        if (index == 0)
            heading->setBuddy(combo);
        // The item data holds the machine name as bytes, so the name is written back unchanged,
        // whatever text is shown in the box.
        connect(combo, &QComboBox::activated, this, [this, index, combo](int item) {
            choose(index, combo->itemData(item).toByteArray().toStdString());
        });
        // Two rows per grid line. For index 3 this gives grid row 1, with the label in column 2
        // and the combo box in column 3.
        choices->addWidget(label, index / 2, (index % 2) * 2);
        choices->addWidget(combo, index / 2, (index % 2) * 2 + 1);
        m_choices.push_back(combo);
        ++index;
    }
    // Only the combo box columns, 1 and 3, take extra width.
    choices->setColumnStretch(1, 1);
    choices->setColumnStretch(3, 1);
    layout->addLayout(choices);

    m_status = new QLabel;
    m_status->setObjectName("statusLine");
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    m_add = new QPushButton("&Add system ROMs…");
    m_add->setObjectName("addSystemRoms");
    m_again = new QPushButton("&Test again");
    m_again->setObjectName("testAgain");
    auto* close = new QPushButton("C&lose");
    close->setObjectName("closeMachines");
    connect(m_add, &QPushButton::clicked, this, &MachinesView::askForRoms);
    connect(m_again, &QPushButton::clicked, this, [this] { startTesting(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    buttons->addWidget(m_add);
    buttons->addWidget(m_again);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(900, 640);
}

MachinesView::~MachinesView()
{
    // The worker uses this object, so it must be joined before the members it touches are
    // destroyed.
    stopJob();
}

void MachinesView::stopJob()
{
    // m_cancel is handed to testMachines through TestRun. It is cleared only after the join, so
    // the next job starts uncancelled.
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
    m_cancel = false;
}

void MachinesView::done(int result)
{
    // A test still running is ended: nothing runs for a window nobody sees.
    stopJob();
    // When the dialog closes before the job reported, this marks the remaining machines "not
    // tested" and enables the buttons again.
    if (!m_done)
        jobDone("");
    QDialog::done(result);
}

void MachinesView::startTesting(bool again)
{
    runJob({}, again);
}

void MachinesView::addSystemRoms(const std::vector<std::string>& paths)
{
    // An empty list, from a cancelled file dialog or a drop with no local files, starts nothing.
    if (!paths.empty())
        runJob(paths, false);
}

void MachinesView::askForRoms()
{
    const QStringList files = QFileDialog::getOpenFileNames(this, "Add system ROMs");
    std::vector<std::string> paths;
    for (const QString& file : files)
        paths.push_back(QFile::encodeName(file).toStdString());
    addSystemRoms(paths);
}

void MachinesView::runJob(std::vector<std::string> copies, bool again)
{
    // Only one worker runs at a time. The old one is joined first, because assigning to a
    // std::thread that is still joinable terminates the program.
    stopJob();
    m_done = false;
    m_again->setEnabled(false);
    m_add->setEnabled(false);
    m_status->setText(copies.empty() ? "Reading the machines…" : "Copying the system ROMs…");
    // Reading some 250 descriptions, walking the ROM folders and asking openMSX all happen here,
    // away from the window; each result comes back through the event loop.
    const int job = ++m_job;
    m_worker = std::thread([this, copies = std::move(copies), again, job] {
        std::string said;
        for (const auto& copy : copies)
            said += (said.empty() ? "" : "\n") + machines::copySystemRom(copy, machines::userSystemRoms());
        auto listed = machines::listMachines(machines::machineFolders());
        std::vector<std::string> names;
        for (const auto& machine : listed)
            if (machine.problem.empty() && machines::generationRank(machine.generation) >= 0)
                names.push_back(machine.name);
        const std::string fingerprint = machines::currentFingerprint(m_openmsx);
        const std::string answersFile = m_folder + machines::AnswersFileName;
        std::map<std::string, machines::Answer> kept;
        // Testing again leaves kept empty, so every machine is tested. Otherwise the saved answers
        // are used, provided they were saved under the current fingerprint.
        if (!again)
            if (auto read = machines::readAnswers(answersFile, fingerprint))
                kept = std::move(read->answers);
        QMetaObject::invokeMethod(
            this, [this, listed = std::move(listed), kept, job]() mutable {
                if (job != m_job)
                    return;
                m_answers = std::move(kept);
                showMachines(std::move(listed));
            },
            Qt::QueuedConnection);
        // Machines with a saved answer are not tested again.
        std::erase_if(names, [&](const std::string& name) { return kept.count(name) != 0; });
        machines::TestRun run{m_openmsx, machines::testsAtOnce(),
                              std::chrono::seconds(5), std::nullopt, &m_cancel};
        const auto started = std::chrono::steady_clock::now();
        const auto tested = machines::testMachines(names, run, [this, job](const std::string& name, const machines::Answer& answer) {
            QMetaObject::invokeMethod(
                this,
                [this, name, answer, job] {
                    if (job == m_job)
                        showAnswer(name, answer);
                },
                Qt::QueuedConnection);
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Nothing is written when the job was cancelled or tested nothing; a failed write is added
        // to the report.
        if (!m_cancel && !tested.empty() && !machines::keepAnswers(answersFile, fingerprint, tested))
            said += (said.empty() ? "" : "\n") + std::string("The answers could not be kept in ") + answersFile + ".";
        if (!tested.empty())
            said += (said.empty() ? "" : "\n") + std::to_string(tested.size()) + " machines tested in " +
                    QString::number(seconds, 'f', 1).toStdString() + " s.";
        QMetaObject::invokeMethod(
            this,
            [this, said, job] {
                if (job == m_job)
                    jobDone(said);
            },
            Qt::QueuedConnection);
    });
}

void MachinesView::showMachines(std::vector<machines::MachineFile> listed)
{
    m_machines = std::move(listed);
    m_list->clear();
    m_items.clear();
    std::map<std::string, QTreeWidgetItem*> groups;
    // group() makes each heading the first time it is asked for and returns the same item after
    // that.
    const auto group = [&](const std::string& title) {
        auto& item = groups[title];
        if (!item) {
            item = new QTreeWidgetItem(m_list, {QString::fromStdString(title)});
            item->setFirstColumnSpanned(true);
            item->setExpanded(true);
        }
        return item;
    };
    // Every generation heading is made first, in the order of Generations, even when it stays
    // empty, so "Unreadable descriptions" always comes after them.
    for (const auto& generation : machines::Generations)
        group(std::string(generation));
    int total = 0;
    for (const auto& machine : m_machines) {
        const bool readable = machine.problem.empty();
        if (readable && machines::generationRank(machine.generation) < 0)
            continue; // another system than the MSX
        QTreeWidgetItem* parent = group(readable ? machine.generation : "Unreadable descriptions");
        auto* item = new QTreeWidgetItem(parent, {shown(machine.name) + (machine.ownFolder ? " (yours)" : ""),
                                                  QString::fromStdString(machine.maker),
                                                  QString::fromStdString(machine.model),
                                                  QString::fromStdString(machine.year),
                                                  QString::fromStdString(machine.keyboard),
                                                  readable ? (machine.hasDrive ? "yes" : "no") : "",
                                                  readable ? "" : "cannot be read: " + QString::fromStdString(machine.problem)});
        item->setToolTip(Name, shown(machine.path));
        if (readable) {
            // Only readable machines go into m_items and into total, so the progress bar's range
            // counts exactly the machines that can get an answer.
            m_items[machine.name] = item;
            ++total;
            const auto answer = m_answers.find(machine.name);
            item->setText(CanRun, canRunText(answer == m_answers.end() ? nullptr : &answer->second, true));
            item->setToolTip(CanRun, item->text(CanRun));
        }
    }
    m_progress->setRange(0, total);
    // The bar starts at the number of machines already answered from the saved file.
    m_progress->setValue(static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [&](const auto& entry) {
        return m_answers.count(entry.first) != 0;
    })));
    m_status->setText(m_openmsx.empty() ? "openMSX is not installed: sudo apt-get install openmsx cbios"
                                        : "Asking openMSX which machines can run here…");
    readChoices();
}

void MachinesView::showAnswer(const std::string& name, const machines::Answer& answer)
{
    m_answers[name] = answer;
    // An answer for a machine without a row is still kept in m_answers but does not move the bar.
    if (const auto it = m_items.find(name); it != m_items.end()) {
        it->second->setText(CanRun, canRunText(&answer, true));
        it->second->setToolTip(CanRun, canRunText(&answer, true));
        m_progress->setValue(m_progress->value() + 1);
        // A machine found to run is offered at once; a list open in the player's hand stays as it is.
        const bool choosing = std::any_of(m_choices.begin(), m_choices.end(), [](QComboBox* c) { return c->view()->isVisible(); });
        if (answer.canRun && !choosing)
            fillChoices();
    }
}

void MachinesView::jobDone(const std::string& said)
{
    m_done = true;
    // Machines that never got an answer now read "not tested".
    for (auto& [name, item] : m_items)
        if (!m_answers.count(name))
            item->setText(CanRun, canRunText(nullptr, false));
    const auto canRun = std::count_if(m_answers.begin(), m_answers.end(), [&](const auto& entry) {
        // Only answers for machines in the list count, so a saved answer for a description that is
        // gone is left out.
        return entry.second.canRun && m_items.count(entry.first);
    });
    m_status->setText(QString::number(canRun) + " of " + QString::number(m_items.size()) +
                      " machines can run here." + (said.empty() ? "" : "\n" + shown(said)));
    m_again->setEnabled(true);
    m_add->setEnabled(true);
    readChoices();
}

void MachinesView::readChoices()
{
    // A missing or unreadable file is parsed as empty text.
    const FileBytes file = readRegularFile(m_folder + "machines.txt", MachineFileLimit);
    m_rows.clear();
    m_rowsProblem.clear();
    try {
        m_rows = machines::readRows(file.bytes.value_or(""));
    } catch (const std::exception& error) {
        // On a parse error the rows stay empty, and fillChoices disables the boxes and shows this
        // message.
        m_rowsProblem = error.what();
    }
    fillChoices();
}

void MachinesView::fillChoices()
{
    const auto& rows = m_rows;
    const auto& problem = m_rowsProblem;
    for (std::size_t index = 0; index < std::size(Rows); ++index) {
        QComboBox* combo = m_choices[index];
        const RowName& row = Rows[index];
        // The name used when the file has no row for this type and frequency: for example, MSX2+
        // at 60 Hz gives "C-BIOS_MSX2+_BR" and MSX2 at 50 Hz gives "C-BIOS_MSX2". When several
        // rows match, the last one wins.
        std::string current = std::string("C-BIOS_") + (row.type == std::string("MSX1") ? "MSX1" : row.type) +
                              (row.frequency == 60 ? "_BR" : "");
        for (const auto& given : rows)
            if (given.type == row.type && given.frequency == row.frequency)
                current = given.machine;
        combo->clear();
        bool listed = false;
        for (const auto& machine : m_machines) {
            const auto answer = m_answers.find(machine.name);
            const bool runs = answer != m_answers.end() && answer->second.canRun;
            // A box offers the machines of its row's type that can run, plus the current choice
            // even when it cannot run, so that the choice can still be shown.
            if (machines::machineTypeOf(machine.generation) != row.type || (!runs && machine.name != current))
                continue;
            QString text = shown(machine.name) + (machine.hasDrive ? "  (disk drive)" : "");
            if (!runs)
                text += answer == m_answers.end() ? "  (not tested yet)" : "  (cannot run here)";
            combo->addItem(text, QByteArray::fromStdString(machine.name));
            listed = listed || machine.name == current;
        }
        // When no known machine has the chosen name, it is still added with a note, so findData
        // below has an item to select.
        if (!listed)
            combo->addItem(shown(current) + "  (openMSX has no such machine)", QByteArray::fromStdString(current));
        combo->setCurrentIndex(combo->findData(QByteArray::fromStdString(current)));
        combo->setEnabled(problem.empty());
    }
    if (!problem.empty())
        m_status->setText("emulator/machines.txt cannot be used: " + QString::fromStdString(problem));
}

void MachinesView::choose(int index, const std::string& machine)
{
    const std::string path = m_folder + "machines.txt";
    const FileBytes file = readRegularFile(path, MachineFileLimit);
    std::error_code error;
    // A file that does not exist is fine, since it will be created. A file that exists but cannot
    // be read stops here, before it could be replaced by a file holding only the new choice.
    if (!file.bytes && std::filesystem::exists(path, error)) {
        m_status->setText("emulator/machines.txt cannot be read (" + QString::fromStdString(file.failure) + ")");
        return;
    }
    const RowName& row = Rows[index];
    // replaceFile returns an empty string on success and the reason otherwise.
    const std::string failure = machines::replaceFile(
        path, machines::withChoice(file.bytes.value_or(""), {row.type, row.frequency, machine}));
    m_status->setText(failure.empty() ? QString("%1 %2Hz: %3, written to emulator/machines.txt.")
                                            .arg(row.type)
                                            .arg(row.frequency)
                                            .arg(shown(machine))
                                      : "emulator/machines.txt cannot be written (" + QString::fromStdString(failure) + ")");
    // Reading the file back makes the boxes show what it holds now, even when the write failed.
    readChoices();
}

void MachinesView::dragEnterEvent(QDragEnterEvent* event)
{
    // Any drag with URLs is accepted here; dropEvent keeps only the local files among them.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MachinesView::dropEvent(QDropEvent* event)
{
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    // The drop is accepted even when it holds no local file; addSystemRoms then ignores the empty
    // list.
    event->acceptProposedAction();
    addSystemRoms(paths);
}

} // namespace fern
