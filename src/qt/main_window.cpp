#include "qt/main_window.h"

#include "msx/form1.h"
#include "qt/stored_pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace fern {

namespace {

constexpr QRgb Silver = 0xC0C0C0;
constexpr QRgb Navy = 0x000080;
/// The height of a one-line control: the window's heights leave no room for more.
constexpr int RowHeight = 20;

template <typename Layout>
Layout* tight(Layout* layout, int margin = 3, int spacing = 2)
{
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

QGroupBox* groupBox(const QString& title, const QString& objectName = {})
{
    auto* box = new QGroupBox(title);
    if (!objectName.isEmpty())
        box->setObjectName(objectName);
    return box;
}

QLabel* staticLabel(const QString& text, const QString& objectName = {})
{
    auto* label = new QLabel(text);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

QFrame* panel(const QString& objectName)
{
    auto* frame = new QFrame;
    frame->setObjectName(objectName);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

/// The tall picture behind the button column paints itself at whatever size the column gets.
class ColumnPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_picture.size() != size())
            m_picture = stored::buttonColumn(width(), height());
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
};

} // namespace

MainWindowView::MainWindowView(TForm1& form, const EventGate& gate)
    : m_form(form), m_bind(gate), m_openFolder(stored::folder(true)), m_closedFolder(stored::folder(false)),
      m_driveIcon(stored::drive())
{
    setObjectName("Form1");
    setWindowIcon(stored::windowIcon());
    setCursor(Qt::PointingHandCursor);
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor::fromRgb(Silver));
    setPalette(silver);

    buildMenus();

    auto* central = new QWidget;
    central->setObjectName("Panel1");
    central->setAutoFillBackground(true);
    auto* bands = tight(new QVBoxLayout(central), 4, 3);

    auto* main = new QWidget;
    auto* grid = tight(new QGridLayout(main), 0, 3);
    grid->addWidget(buildBrowser(), 0, 0);
    grid->addWidget(buildIoControl(), 0, 1);
    grid->addWidget(buildConfiguration(), 0, 2);
    grid->addWidget(buildChipset(), 0, 3);
    grid->addWidget(buildBrain(), 1, 0, 1, 2);
    grid->addWidget(buildSound(), 1, 2);
    grid->addWidget(buildCpuAndPcHardware(), 1, 3);
    grid->addWidget(buildButtonColumn(), 0, 4, 2, 1);
    grid->setRowStretch(0, 1);
    bands->addWidget(main, 1);

    m_advancedBand = buildAdvancedBand();
    bands->addWidget(m_advancedBand);
    m_recordBand = buildRecordBand();
    bands->addWidget(m_recordBand);
    setCentralWidget(central);

    // Wide enough for the widest band, and never resized by the player.
    setFixedWidth(central->sizeHint().width());
    followWindow();
}

void MainWindowView::buildMenus()
{
    auto* bar = menuBar();
    bar->setObjectName("MainMenu1");
    const auto item = [this](QMenu* menu, MenuItem& model, bool checkable = false) {
        auto* action = menu->addAction(QString());
        m_bind.menuItem(model, action, checkable);
    };
    auto* file = bar->addMenu("&File");
    item(file, m_form.Load1);
    item(file, m_form.SaveClose1);
    item(file, m_form.Close1);
    item(file, m_form.Game1);
    auto* command = bar->addMenu("&Command");
    item(command, m_form.Refresh1);
    item(command, m_form.Show1);
    item(command, m_form.Prompt1);
    item(command, m_form.Execute1);
    auto* settings = bar->addMenu("Se&ttings");
    item(settings, m_form.Loadsettings1);
    item(settings, m_form.Save1);
    item(settings, m_form.FERNCFG1);
    auto* options = bar->addMenu("&Options");
    item(options, m_form.player);
    item(options, m_form.addsound);
    item(options, m_form.addimage);
    auto* emulator = bar->addMenu("&Emulator");
    item(emulator, m_form.fMSX1, true);
    item(emulator, m_form.BrMSX1, true);
    auto* download = bar->addMenu("&Download");
    item(download, m_form.DownloadROMPAK1);
    item(download, m_form.Downloademulator1);
    item(download, m_form.Downloadgames1);
    auto* online = bar->addMenu("Onl&ine");
    item(online, m_form.ContactUS1);
    item(online, m_form.ContactFERN1);
    item(online, m_form.FERNonline1);
    item(online, m_form.Lookforupdate1);
    item(online, m_form.GotoMSXDatabase1);
    auto* help = bar->addMenu("Hel&p");
    item(help, m_form.fmsxhelp);
    item(help, m_form.Konamicombos1);
    item(help, m_form.Info1);
    item(help, m_form.Showtips1);
    item(help, m_form.association);
    item(help, m_form.About1);
}

QPushButton* MainWindowView::button(Button& model, int width)
{
    auto* widget = new QPushButton;
    // A focused button takes Enter itself, as buttons do in dialogs.
    widget->setAutoDefault(true);
    widget->setFixedHeight(RowHeight + 2);
    if (width > 0)
        widget->setFixedWidth(width);
    m_bind.button(model, widget);
    m_buttons.insert(&model, widget);
    return widget;
}

QComboBox* MainWindowView::combo(Combo& model, const QString& accessibleName, int width)
{
    auto* widget = new QComboBox;
    widget->setAccessibleName(accessibleName);
    widget->setFixedHeight(RowHeight);
    if (width > 0)
        widget->setFixedWidth(width);
    m_bind.combo(model, widget);
    return widget;
}

QWidget* MainWindowView::buildBrowser()
{
    auto* box = new QWidget;
    box->setObjectName("browser");
    box->setFixedWidth(170);
    auto* layout = tight(new QVBoxLayout(box), 0, 2);

    m_driveList = new QComboBox;
    m_driveList->setAccessibleName("Drive");
    bindDriveList();
    layout->addWidget(m_driveList);

    m_directoryList = new QListWidget;
    m_directoryList->setAccessibleName("Folders");
    bindDirectoryList();
    layout->addWidget(m_directoryList, 1);

    auto* filter = combo(m_form.FilterComboBox1, "File type");
    layout->addWidget(filter);

    auto* name = new QLineEdit;

    name->setFixedHeight(RowHeight);
    name->setAccessibleName("File name");
    name->setReadOnly(true);
    m_bind.edit(m_form.editname, name);
    layout->addWidget(name);

    m_fileList = new QListWidget;
    m_fileList->setAccessibleName("Game files");
    bindFileList();
    layout->addWidget(m_fileList, 1);
    return box;
}

void MainWindowView::bindDriveList()
{
    m_driveList->setObjectName("DriveComboBox1");
    ignoreWheelUnlessFocused(m_driveList);
    auto& model = m_form.DriveComboBox1;
    m_bind.follow(model, [this, &model] {
        const QSignalBlocker block(m_driveList);
        m_driveList->clear();
        for (const auto& volume : model.items())
            m_driveList->addItem(m_driveIcon, toQt(volume));
        m_driveList->setCurrentIndex(model.itemIndex());
    });
    connect(m_driveList, &QComboBox::activated, this, [this, &model](int index) {
        m_bind.run([&model, index] { model.choose(index); });
    });
}

void MainWindowView::bindDirectoryList()
{
    m_directoryList->setObjectName("DirectoryListBox1");
    m_directoryList->installEventFilter(this);
    auto& model = m_form.DirectoryListBox1;
    m_bind.follow(model, [this, &model] {
        const QSignalBlocker block(m_directoryList);
        m_directoryList->clear();
        for (std::size_t i = 0; i < model.items().size(); ++i) {
            const auto& item = model.items()[i];
            const bool opened = static_cast<int>(i) <= model.currentIndex();
            auto* row = new QListWidgetItem(opened ? m_openFolder : m_closedFolder,
                                            QString(item.depth * 2, QChar(' ')) + toQt(item.caption));
            row->setToolTip(toQt(item.path));
            m_directoryList->addItem(row);
        }
        m_directoryList->setCurrentRow(model.currentIndex());
    });
    connect(m_directoryList, &QListWidget::itemDoubleClicked, this, [this, &model](QListWidgetItem* item) {
        const int row = m_directoryList->row(item);
        m_bind.run([&model, row] { model.open(row); });
    });
}

void MainWindowView::bindFileList()
{
    m_fileList->setObjectName("FileListBox1");
    m_fileList->setUniformItemSizes(true);
    m_fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto& model = m_form.FileListBox1;
    m_bind.follow(model, [this, &model, filled = -1]() mutable {
        const QSignalBlocker block(m_fileList);
        if (filled != model.generation()) {
            filled = model.generation();
            QStringList names;
            names.reserve(static_cast<qsizetype>(model.items().size()));
            for (const auto& name : model.items())
                names << toQt(name);
            m_fileList->clear();
            m_fileList->addItems(names);
        }
        if (model.itemIndex() < 0)
            m_fileList->clearSelection();
        m_fileList->setCurrentRow(model.itemIndex());
    });
    connect(m_fileList, &QListWidget::currentRowChanged, this, [this, &model](int row) {
        m_bind.run([&model, row] { model.select(row); });
        // A row the model did not take (none, or a failed handler) shows the model's own choice.
        if (model.itemIndex() != m_fileList->currentRow()) {
            const QSignalBlocker block(m_fileList);
            m_fileList->setCurrentRow(model.itemIndex());
        }
    });
}

QWidget* MainWindowView::buildIoControl()
{
    auto* box = groupBox("I/O control", "GroupBox3");
    auto* layout = tight(new QGridLayout(box), 3, 3);

    const auto slot = [this](const QString& title, const QString& name, Combo& mapper, Label& text, Button& clear) {
        auto* group = groupBox(title, name);
        auto* grid = tight(new QGridLayout(group), 3, 0);
        grid->addWidget(combo(mapper, title + " mapper type", 118), 0, 0);
        grid->addWidget(button(clear, 24), 0, 1);
        auto* label = new QLabel;
        m_bind.label(text, label);
        grid->addWidget(label, 1, 0, 1, 2);
        return group;
    };
    const auto drive = [this](const QString& title, const QString& name, Label& text, Button& reset) {
        auto* group = groupBox(title, name);
        auto* row = tight(new QHBoxLayout(group), 3, 2);
        auto* label = new QLabel;
        label->setMinimumWidth(118);
        label->setFixedHeight(RowHeight);
        m_bind.label(text, label);
        row->addWidget(label, 1);
        row->addWidget(button(reset, 24));
        return group;
    };
    const auto mover = [this](Button& model) {
        auto* widget = button(model, 18);
        widget->setIcon(stored::moveDown());
        widget->setIconSize(QSize(10, 22));
        widget->setAccessibleName("Move down");
        widget->setMinimumHeight(2 * RowHeight);
        widget->setMaximumHeight(QWIDGETSIZE_MAX);
        widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        return widget;
    };

    layout->addWidget(slot("Cartridge slot 1", "GroupBox6", m_form.slota, m_form.slotatext, m_form.Clear1), 0, 0);
    layout->addWidget(slot("Cartridge slot 2", "GroupBox7", m_form.slotb, m_form.slotbtext, m_form.Clear2), 1, 0);
    layout->addWidget(mover(m_form.BitBtn1), 0, 1, 2, 1);
    layout->addWidget(drive("Diskdrive A", "drives", m_form.diskatext, m_form.Button1), 2, 0);
    layout->addWidget(drive("Diskdrive B", "GroupBox1", m_form.diskbtext, m_form.Button3), 3, 0);
    layout->addWidget(mover(m_form.BitBtn2), 2, 1, 2, 1);
    return box;
}

QWidget* MainWindowView::buildConfiguration()
{
    auto* box = groupBox("Selected MSX Configuration", "GroupBox4");
    auto* layout = tight(new QGridLayout(box), 4, 3);
    const auto picture = [this](Picture& model, const QString& name, QSize size, bool stretch,
                                QPixmap stored = {}) {
        auto* widget = new PictureBox;
        widget->setStoredPicture(stored);
        widget->setFixedSize(size);
        widget->setScaledContents(stretch);
        widget->setAlignment(Qt::AlignCenter);
        widget->setAccessibleName(name);
        m_bind.picture(model, widget);
        return widget;
    };
    layout->addWidget(picture(m_form.cpupic, "MSX machine", QSize(112, 72), false), 0, 0, 1, 2);
    auto* cover = picture(m_form.gamepic, "Game cover", QSize(72, 72), true);
    cover->setFrameShape(QFrame::Panel);
    cover->setFrameShadow(QFrame::Sunken);
    layout->addWidget(cover, 0, 2);
    layout->addWidget(picture(m_form.fmpic, "FM-PAC", QSize(54, 30), false, stored::fmPac()), 1, 0);
    layout->addWidget(picture(m_form.sccpic, "SCC", QSize(54, 30), false, stored::scc()), 1, 1);
    layout->setRowStretch(2, 1);
    return box;
}

QWidget* MainWindowView::buildBrain()
{
    auto* box = groupBox(" Brain", "GroupBox2");
    QPalette navy = box->palette();
    navy.setColor(QPalette::WindowText, QColor::fromRgb(Navy));
    box->setPalette(navy);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    QFont normal = bold;
    normal.setBold(false);

    auto* layout = tight(new QGridLayout(box), 4, 2);
    auto* image = new PictureBox;
    image->setStoredPicture(stored::brain());
    image->setAccessibleName("Brain state");
    m_bind.picture(m_form.Image2, image);
    layout->addWidget(image, 0, 0, 2, 1);

    auto* status = new QWidget;
    auto* statusRow = tight(new QHBoxLayout(status), 0, 4);
    statusRow->addWidget(staticLabel("Status:", "Label30"));
    auto* state = new QLabel;
    m_bind.label(m_form.brain, state);
    statusRow->addWidget(state);
    statusRow->addStretch(1);
    auto* progress = new QProgressBar;
    progress->setTextVisible(false);
    progress->setFixedHeight(12);
    progress->setAccessibleName("Search progress");
    m_bind.progressBar(m_form.ProgressBar1, progress);
    statusRow->addWidget(progress, 2);
    layout->addWidget(status, 0, 1);

    auto* memorize = new QWidget;
    auto* memorizeRow = tight(new QHBoxLayout(memorize), 0, 3);
    auto* memorizeLabel = staticLabel("Memorize:", "Label29");
    memorizeLabel->setFont(normal);
    memorizeRow->addWidget(memorizeLabel);
    for (Button* b : {&m_form.Button5, &m_form.Button6, &m_form.Button7}) {
        auto* widget = button(*b, 52);
        widget->setFont(normal);
        memorizeRow->addWidget(widget);
    }
    memorizeRow->addStretch(1);
    layout->addWidget(memorize, 1, 1);

    auto* name = new QWidget;
    auto* nameRow = tight(new QHBoxLayout(name), 0, 3);
    auto* nameLabel = staticLabel("Name:", "Label32");
    nameLabel->setFont(normal);
    nameRow->addWidget(nameLabel);
    auto* gameName = new QLabel;
    gameName->setFont(normal);
    m_bind.label(m_form.databaseline, gameName);
    nameRow->addWidget(gameName, 1);
    auto* newName = new QLineEdit;
    newName->setFixedHeight(RowHeight);
    newName->setFont(normal);
    newName->setAccessibleName("New game name");
    m_bind.edit(m_form.Edit1, newName);
    nameRow->addWidget(newName, 1);
    auto* ok = button(m_form.Button8, 30);
    ok->setFont(normal);
    nameRow->addWidget(ok);
    layout->addWidget(name, 2, 0, 1, 2);

    auto* counts = new QWidget;
    auto* countRow = tight(new QHBoxLayout(counts), 0, 4);
    const auto count = [&](const QString& caption, const QString& objectName, Label& model) {
        auto* label = staticLabel(caption, objectName);
        label->setFont(normal);
        countRow->addWidget(label);
        auto* value = new QLabel;
        value->setFont(normal);
        m_bind.label(model, value);
        countRow->addWidget(value);
    };
    count("Games known:", "Label31", m_form.known);
    count("current:", "Label26", m_form.rectot);
    countRow->addStretch(1);
    auto* remove = button(m_form.Button2, 52);
    remove->setFont(normal);
    countRow->addWidget(remove);
    layout->addWidget(counts, 3, 0, 1, 2);

    // The state text is bold; its colour comes from the model.
    QFont stateFont = normal;
    stateFont.setBold(true);
    state->setFont(stateFont);
    return box;
}

QWidget* MainWindowView::buildChipset()
{
    auto* box = groupBox("Chipset", "GroupBox5");
    auto* layout = tight(new QVBoxLayout(box), 4, 2);
    layout->addWidget(combo(m_form.computer, "MSX model", 104));
    layout->addWidget(combo(m_form.freq, "Video frequency", 104));
    layout->addWidget(combo(m_form.Sram, "Memory", 104));
    layout->addWidget(combo(m_form.Svram, "Video memory", 104));
    layout->addWidget(combo(m_form.resolutie, "Screen resolution", 104));
    layout->addStretch(1);
    return box;
}

QWidget* MainWindowView::buildSound()
{
    auto* box = groupBox("Sound", "GroupBox8");
    auto* layout = tight(new QGridLayout(box), 4, 2);
    layout->addWidget(combo(m_form.sccselect, "SCC sound chip"), 0, 0, 1, 3);
    layout->addWidget(combo(m_form.FMPACselect, "FM-PAC sound cartridge"), 1, 0, 1, 3);
    const auto slider = [&](int row, const QString& caption, TrackBar& model, Label& value) {
        auto* label = staticLabel(caption);
        layout->addWidget(label, row, 0);
        auto* widget = new QSlider(Qt::Horizontal);
        widget->setAccessibleName(caption);
        widget->setFixedHeight(16);
        m_bind.trackBar(model, widget);
        label->setBuddy(widget);
        layout->addWidget(widget, row, 1);
        auto* number = new QLabel;
        number->setFixedWidth(16);
        m_bind.label(value, number);
        layout->addWidget(number, row, 2);
    };
    slider(2, "Volume", m_form.volbar, m_form.Label12);
    slider(3, "Quality", m_form.sqbar, m_form.Label13);
    layout->setRowStretch(4, 1);
    return box;
}

QWidget* MainWindowView::buildCpuAndPcHardware()
{
    auto* column = new QWidget;
    auto* layout = tight(new QVBoxLayout(column), 0, 3);

    auto* cpu = groupBox("Z80 CPU Overclocking", "GroupBox9");
    auto* cpuGrid = tight(new QGridLayout(cpu), 4, 1);
    auto* speedRow = new QHBoxLayout;
    speedRow->setSpacing(2);
    speedRow->addWidget(staticLabel("CPU speed:"));
    auto* speed = new QLabel;
    m_bind.label(m_form.speedlabel, speed);
    speedRow->addWidget(speed);
    speedRow->addWidget(staticLabel("%"));
    speedRow->addStretch(1);
    cpuGrid->addLayout(speedRow, 0, 0, 1, 2);
    auto* bar = new QSlider(Qt::Horizontal);
    bar->setAccessibleName("CPU speed");
    bar->setFixedHeight(16);
    m_bind.trackBar(m_form.TrackBar1, bar);
    cpuGrid->addWidget(bar, 1, 0);
    auto* spin = new QWidget;
    auto* spinColumn = tight(new QVBoxLayout(spin), 0, 0);
    auto* up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    up->setAccessibleName("CPU speed up");
    auto* down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    down->setAccessibleName("CPU speed down");
    for (auto* arrow : {up, down}) {
        arrow->setFixedSize(16, 10);
        arrow->setFocusPolicy(Qt::NoFocus);
        spinColumn->addWidget(arrow);
    }
    m_bind.spinButton(m_form.SpinButton1, up, down);
    cpuGrid->addWidget(spin, 1, 1);
    layout->addWidget(cpu);

    auto* pc = groupBox("PC Hardware", "GroupBox10");
    auto* pcGrid = tight(new QGridLayout(pc), 4, 2);
    pcGrid->addWidget(staticLabel("Sound"), 0, 0);
    pcGrid->addWidget(combo(m_form.scrd, "PC sound card", 96), 0, 1);
    pcGrid->addWidget(staticLabel("Video"), 1, 0);
    pcGrid->addWidget(combo(m_form.sadapter, "PC video adapter", 96), 1, 1);
    layout->addWidget(pc);
    layout->addStretch(1);
    return column;
}

QWidget* MainWindowView::buildButtonColumn()
{
    auto* column = new ColumnPicture;
    column->setObjectName("Image1");
    auto* layout = tight(new QVBoxLayout(column), 6, 4);
    for (Button* model : {&m_form.startknop, &m_form.endknop, &m_form.nextrandom, &m_form.stopmusic,
                          &m_form.Loadknop, &m_form.Saveknop})
        layout->addWidget(button(*model, 62));
    layout->addStretch(1);
    layout->addWidget(button(m_form.toon, 62));
    return column;
}

QWidget* MainWindowView::buildAdvancedBand()
{
    auto* band = new QWidget;
    band->setObjectName("advancedBand");
    auto* layout = tight(new QGridLayout(band), 0, 2);

    auto* advanced = groupBox("Advanced", "GroupBox11");
    auto* row = tight(new QHBoxLayout(advanced), 4, 4);
    const auto labelled = [&](const QString& caption, Combo& model, int width) {
        auto* label = staticLabel(caption);
        row->addWidget(label);
        auto* widget = combo(model, caption.chopped(1), width);
        label->setBuddy(widget);
        row->addWidget(widget);
    };
    labelled("Sprites:", m_form.spritegroup, 96);
    labelled("VGA:", m_form.vgabox, 56);
    labelled("VDP emulation:", m_form.vdpgroup, 88);
    labelled("Sync VDP:", m_form.syncbox, 56);
    row->addStretch(1);
    layout->addWidget(advanced, 0, 0, 1, 2);
    auto* level3 = button(m_form.toon2, 62);
    layout->addWidget(level3, 0, 2, Qt::AlignBottom);

    auto* emulator = new QLabel;
    m_bind.label(m_form.emuname, emulator);
    layout->addWidget(emulator, 1, 0);
    auto* line = new QLineEdit;
    line->setFixedHeight(RowHeight);
    line->setAccessibleName("Emulator command line");
    m_bind.edit(m_form.editline, line);
    layout->addWidget(line, 1, 1, 1, 2);

    auto* last = new QLabel;
    m_bind.label(m_form.Label6, last);
    layout->addWidget(last, 2, 0);
    auto* command = new QLineEdit;
    command->setFixedHeight(RowHeight);
    command->setAccessibleName("Last command");
    m_bind.edit(m_form.start, command);
    layout->addWidget(command, 2, 1, 1, 2);
    layout->setColumnStretch(1, 1);
    return band;
}

QWidget* MainWindowView::buildRecordBand()
{
    auto* band = new QWidget;
    band->setObjectName("recordBand");
    auto* layout = tight(new QHBoxLayout(band), 0, 3);

    auto* music = panel("Panel2");
    auto* musicGrid = tight(new QGridLayout(music), 4, 2);
    musicGrid->addWidget(button(m_form.checkmusicbtn), 0, 0, 1, 2);
    musicGrid->addWidget(staticLabel("Music files:", "Label33"), 1, 0);
    auto* count = new QLabel;
    m_bind.label(m_form.Label24, count);
    musicGrid->addWidget(count, 1, 1);
    musicGrid->addWidget(staticLabel("Status:", "Label25"), 2, 0);
    auto* status = new QLabel;
    m_bind.label(m_form.soundstatus, status);
    musicGrid->addWidget(status, 2, 1);
    auto* path = new QLabel;
    m_bind.label(m_form.Label5, path);
    musicGrid->addWidget(path, 3, 0);
    auto* directory = new QLabel;
    m_bind.label(m_form.default_, directory);
    musicGrid->addWidget(directory, 3, 1);
    musicGrid->setRowStretch(4, 1);
    layout->addWidget(music);

    auto* record = panel("Panel3");
    auto* grid = tight(new QGridLayout(record), 4, 2);
    int cell = 0;
    const auto field = [&](const QString& caption, const QString& labelName, QWidget* widget) {
        const int row = cell / 4, column = (cell % 4) * 2;
        auto* label = staticLabel(caption, labelName);
        label->setBuddy(widget);
        widget->setAccessibleName(caption);
        grid->addWidget(label, row, column);
        grid->addWidget(widget, row, column + 1);
        ++cell;
    };
    const auto edit = [this](Edit& model, int maxLength) {
        auto* widget = new QLineEdit;
        widget->setFixedHeight(RowHeight);
        widget->setMaxLength(maxLength);
        m_bind.edit(model, widget);
        return widget;
    };
    const auto choice = [this](Combo& model) {
        auto* widget = new QComboBox;
        widget->setFixedHeight(RowHeight);
        m_bind.combo(model, widget);
        return widget;
    };
    field("Gamename", "Label8", edit(m_form.EditGamename, 50));
    field("Mediumname", "Label9", edit(m_form.EditMediumname, 50));
    field("Gamemedium", "Label20", choice(m_form.EditGamemedium));
    field("Romtype", "Label21", choice(m_form.EditRomtype));
    field("Image", "Label27", edit(m_form.Editimage, 20));
    field("MSXtype", "Label10", choice(m_form.EditMSXtype));
    field("SCC", "Label18", choice(m_form.EditSCC));
    field("FMPAC", "Label19", choice(m_form.EditFMPAC));
    field("Memory", "Label22", choice(m_form.Editmemory));
    field("Videomemory", "Label23", choice(m_form.Editvideomemory));
    field("Track", "Label28", edit(m_form.Edittrack, 3));

    auto* navigator = new QWidget;
    navigator->setObjectName("DBNavigator");
    auto* buttons = tight(new QHBoxLayout(navigator), 0, 0);
    const char* symbols[] = {"|<", "<", ">", ">|", "+", "-", "^", "ok", "x", "@"};
    const char* names[] = {"First", "Prior", "Next", "Last", "Insert", "Delete", "Edit", "Post", "Cancel", "Refresh"};
    for (int i = 0; i < 10; ++i) {
        auto* b = new QToolButton;
        b->setText(symbols[i]);
        b->setObjectName(QString("DBNavigator") + names[i]);
        b->setAccessibleName(names[i]);
        b->setAutoRaise(true);
        b->setFixedSize(22, 20);
        buttons->addWidget(b);
    }
    grid->addWidget(navigator, 2, 6, 1, 2);
    layout->addWidget(record, 1);
    return band;
}

void MainWindowView::followWindow()
{
    auto& window = m_form.window;
    m_bind.follow(window, [this, &window] {
        setWindowTitle(toQt(window.caption()));
        applyHeight();
        for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
            it.value()->setDefault(it.key() == window.defaultButton());
        if (window.visible() && !isVisible()) {
            show();
        } else if (!window.visible() && isVisible() && !m_closing) {
            close();
        }
        if (window.frontRequests() != m_frontRequests) {
            m_frontRequests = window.frontRequests();
            raise();
            activateWindow();
        }
    });
}

void MainWindowView::applyHeight()
{
    const int outer = m_form.window.height();
    m_advancedBand->setVisible(outer >= TForm1::Level2Height);
    m_recordBand->setVisible(outer >= TForm1::Level3Height);
    if (outer <= 0)
        return;
    // The window manager's title bar and frame are part of the outer height once they are known.
    const int frame = isVisible() ? std::max(0, frameGeometry().height() - geometry().height()) : 0;
    setFixedHeight(outer - frame);
}

void MainWindowView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    m_bind.run([this] { m_form.firstShown(); });
    // The window manager tells the frame's size some time after the window is mapped, and Qt
    // sends no event for it: look again a few times while it settles.
    for (int delay : {0, 100, 300, 1000})
        QTimer::singleShot(delay, this, [this] { applyHeight(); });
}

void MainWindowView::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        applyHeight();
}

void MainWindowView::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    applyHeight();
}

void MainWindowView::keyPressEvent(QKeyEvent* event)
{
    // Enter that no control took for itself presses the window's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_form.window.defaultButton()) {
        Button* target = m_form.window.defaultButton();
        m_bind.run([target] { target->click(); });
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event)
{
    // The directory list opens a folder on Enter and keeps the key from launching the emulator.
    if (watched == m_directoryList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const int row = m_directoryList->currentRow();
            auto& model = m_form.DirectoryListBox1;
            m_bind.run([&model, row] { model.open(row); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindowView::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program, whichever side windows are open.
    m_closing = true;
    m_form.window.close();
    event->accept();
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace fern
