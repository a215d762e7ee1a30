/*
 * Shows the game library in a side window: a table model that reads rows from the GameLibrary
 * form, and a view with search, filter and sort controls, the games table, the folder list with
 * its buttons, and a status line. User actions are handed to the form through m_bind.run or the
 * gate, never applied in the view. The form's row and state observers call back to reset the model
 * or refresh the folders and status. The sort combo and the header's sort indicator mirror each
 * other. Covers are read from disk once per path and cached.
 */
#include "qt/library_view.h"

#include "gui/bytes.h"
#include "platform/regular_file.h"
#include "windows/game_library.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace fern {

using library::LibraryColumn;
using library::LibraryFilter;
using library::LibraryRow;

namespace {

// Covers are scaled to fit inside 40 by 30 keeping their proportions; the icon size, row height
// and first column width are derived from these.
constexpr int CoverWidth = 40;
constexpr int CoverHeight = 30;
/// A cover is a small picture: a larger file is not read on the window's thread.
constexpr std::size_t MaxCoverBytes = 4u << 20;

// Indexed by column number in LibraryColumn's order; "Cover" is only spoken, since its header
// shows blank.
const char* const ColumnTitles[library::kLibraryColumns] = {"Cover", "Title", "Company", "Year", "Kind", "File",
                                                           "Last played", "Times played", "Time played"};

QString text(std::string_view bytes)
{
    // A title read from a file name is the name's bytes; one from a database is UTF-8.
    return toQt(bytes);
}

QString titleText(const LibraryRow& game)
{
    // A favourite has a star before its title.
    return (game.favourite ? QStringLiteral("\u2605 ") : QString()) + text(game.shownTitle());
}

// Both the main Return key and the keypad's Enter count.
bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

LibraryTableModel::LibraryTableModel(GameLibrary& form, const EventGate& gate) : m_form(form), m_gate(gate) {}

int LibraryTableModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows. The count is read live from the form's shown list, so a
    // view learns of a new list only through reset().
    return parent.isValid() ? 0 : static_cast<int>(m_form.list().shown().size());
}

int LibraryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : library::kLibraryColumns;
}

QVariant LibraryTableModel::data(const QModelIndex& index, int role) const
{
    // A row beyond the shown list, as from a view still holding rows from before the list shrank,
    // yields nothing instead of reading out of range.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_form.list().shown().size())
        return {};
    const LibraryRow game = m_form.list().shownGame(static_cast<std::size_t>(index.row()));
    const auto column = static_cast<LibraryColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case LibraryColumn::Cover:
            // The cover cell shows no text; its picture comes through DecorationRole.
            return {};
        case LibraryColumn::Title:
            return titleText(game);
        case LibraryColumn::Company:
            return text(game.company);
        case LibraryColumn::Year:
            return text(game.year);
        case LibraryColumn::Kind:
            return toQt(library::kindText(game));
        case LibraryColumn::FileName:
            // A game marked as a copy shows, for example, "game.rom (copy)".
            return text(game.fileName) + (game.copy ? QStringLiteral(" (copy)") : QString());
        case LibraryColumn::LastPlayed:
            // lastPlayed is seconds since the epoch, shown as year-month-day hours:minutes; zero
            // or less means never played and shows blank.
            return game.lastPlayed > 0
                       ? QDateTime::fromSecsSinceEpoch(game.lastPlayed).toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                       : QString();
        case LibraryColumn::TimesPlayed:
            return game.timesPlayed > 0 ? QString::number(game.timesPlayed) : QString();
        case LibraryColumn::TimePlayed:
            return toQt(library::playedText(game.secondsPlayed));
        }
        return {};
    case Qt::DecorationRole:
        // A cover path whose file cannot be read or decoded gives a null picture, and the cell
        // stays empty.
        if (column == LibraryColumn::Cover && !game.cover.empty()) {
            const QPixmap picture = cover(game.cover);
            if (!picture.isNull())
                return picture;
        }
        return {};
    case Qt::ForegroundRole:
        // A missing game is greyed in every column with the palette's disabled text colour.
        if (game.missing)
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::ToolTipRole: {
        QString tip = text(game.path);
        // otherDisks holds paths separated by NUL bytes; each is cut at the next '\0' and added on
        // its own line, so "b.dsk\0c.dsk" adds two lines. With no '\0' left, find gives npos,
        // substr takes the rest and the whole remainder is removed, which ends the loop; a
        // trailing '\0' leaves an empty view and ends it too.
        for (std::string_view others = game.otherDisks; !others.empty();) {
            const std::size_t end = others.find('\0');
            tip += '\n' + text(others.substr(0, end));
            others.remove_prefix(end == std::string_view::npos ? others.size() : end + 1);
        }
        if (game.copy)
            tip += QStringLiteral("\nAnother file of the library holds the same game.");
        if (game.missing)
            tip += QStringLiteral("\nMissing: its folder or the file has gone.");
        return tip;
    }
    case Qt::AccessibleTextRole:
        // For a screen reader the cover cell says whether there is a cover, and a missing game's
        // title says so, since the grey colour is not spoken.
        if (column == LibraryColumn::Cover)
            return game.cover.empty() ? QStringLiteral("No cover") : QStringLiteral("Cover");
        if (column == LibraryColumn::Title && game.missing)
            return titleText(game) + QStringLiteral(", missing");
        return {};
    default:
        return {};
    }
}

QVariant LibraryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Section 0, the cover column, shows a blank header but still gives its title through
    // AccessibleTextRole below; other roles and out-of-range sections go to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < library::kLibraryColumns)
        return section == 0 ? QString() : QString::fromLatin1(ColumnTitles[section]);
    if (orientation == Qt::Horizontal && role == Qt::AccessibleTextRole && section >= 0 &&
        section < library::kLibraryColumns)
        return QString::fromLatin1(ColumnTitles[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void LibraryTableModel::sort(int column, Qt::SortOrder order)
{
    m_gate.run([this, column, order] {
        // The model reorders nothing itself: the form is asked to sort by the column, with true
        // for descending, and the call goes through the gate.
        m_form.sortClick(static_cast<LibraryColumn>(column), order == Qt::DescendingOrder);
    });
}

// The model keeps no rows of its own, so an empty reset is enough: attached views drop their rows
// and cached indexes and ask rowCount and data again.
void LibraryTableModel::reset()
{
    beginResetModel();
    endResetModel();
}

// A cached picture is returned at once; otherwise at most MaxCoverBytes of a regular file are
// read, decoded, scaled to fit 40 by 30 keeping proportions, and stored under the path.
QPixmap LibraryTableModel::cover(std::string_view bytes) const
{
    const std::string path(bytes);
    const QString key = toQt(path);
    if (const QPixmap* known = m_covers.object(key))
        return *known;
    QPixmap picture;
    const FileBytes file = readRegularFile(path, MaxCoverBytes);
    // If the read or the decoding fails, the picture stays null, and that null picture is what
    // gets cached.
    if (file.bytes && picture.loadFromData(QByteArray::fromStdString(*file.bytes)))
        picture = picture.scaled(CoverWidth, CoverHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A cover that cannot be read is remembered too, so it is not read again at every paint.
    m_covers.insert(key, new QPixmap(picture));
    return picture;
}

LibraryView::LibraryView(GameLibrary& form, const EventGate& gate)
    : SideWindowView(form.library, gate), m_form(form), m_model(form, gate)
{
    chooseFolder = [](QWidget* parent) {
        const QString folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("Add folder"));
        // Cancelling the dialog yields an empty string, which the add button still passes on to
        // the form.
        return folder.isEmpty() ? std::string() : fromQt(folder);
    };
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);

    auto* top = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("Searc&h:"));
    m_search = new QLineEdit;
    m_search->setObjectName("search");
    m_search->setAccessibleName("Search");
    m_search->setClearButtonEnabled(true);
    // The buddy gives the label's Alt+H mnemonic to the search field; the other labels below do
    // the same for their controls.
    searchLabel->setBuddy(m_search);
    auto* filterLabel = new QLabel(QStringLiteral("&Filter:"));
    m_filter = new QComboBox;
    m_filter->setObjectName("filter");
    m_filter->setAccessibleName("Filter");
    // The item order must match LibraryFilter's values, since the chosen index is cast straight to
    // it.
    m_filter->addItems({"All", "Cartridges", "Disks", "Not in openMSX's database", "Favourites", "Recently played"});
    filterLabel->setBuddy(m_filter);
    top->addWidget(searchLabel);
    top->addWidget(m_search, 1);
    top->addWidget(filterLabel);
    top->addWidget(m_filter);
    // The header sorts with the mouse; this list with the keyboard.
    auto* sortLabel = new QLabel(QStringLiteral("S&ort by:"));
    m_sort = new QComboBox;
    m_sort->setObjectName("sort");
    m_sort->setAccessibleName("Sort by");
    // The cover column is skipped and each other column gets two items, ascending then reversed:
    // item 2k is column k+1 ascending, item 2k+1 descending, so "Year, reversed" is item 5 for
    // column 3.
    for (int column = 1; column < library::kLibraryColumns; ++column) {
        m_sort->addItem(QString::fromLatin1(ColumnTitles[column]));
        m_sort->addItem(QString::fromLatin1(ColumnTitles[column]) + QStringLiteral(", reversed"));
    }
    sortLabel->setBuddy(m_sort);
    top->addWidget(sortLabel);
    top->addWidget(m_sort);
    layout->addLayout(top);

    m_games = new QTableView;
    m_games->setObjectName("games");
    m_games->setAccessibleName("Games");
    m_games->setModel(&m_model);
    m_games->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_games->setSelectionMode(QAbstractItemView::SingleSelection);
    m_games->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_games->setTabKeyNavigation(false);
    m_games->setWordWrap(false);
    m_games->setIconSize(QSize(CoverWidth, CoverHeight));
    m_games->verticalHeader()->hide();
    // Fixed row heights and column widths: nothing is measured over 100,000 rows.
    m_games->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // 30 + 4 gives rows 34 pixels high.
    m_games->verticalHeader()->setDefaultSectionSize(CoverHeight + 4);
    QHeaderView* header = m_games->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The cover column is 48 pixels wide, leaving 8 pixels around a 40-pixel cover.
    header->resizeSection(0, CoverWidth + 8);
    // Every column, the three of what was played too, in view at the window's first width.
    header->resizeSection(1, 200);
    header->resizeSection(2, 120);
    header->resizeSection(3, 50);
    header->resizeSection(4, 150);
    header->resizeSection(5, 110);
    header->resizeSection(6, 115);
    header->resizeSection(7, 85);
    // The last column, Time played, takes whatever width is left.
    header->setStretchLastSection(true);
    // The indicator is set before sorting is enabled because enabling it makes the view sort at
    // once by the indicator, which sends a first Title ascending request to the form through
    // sort().
    header->setSortIndicator(static_cast<int>(LibraryColumn::Title), Qt::AscendingOrder);
    m_games->setSortingEnabled(true);
    layout->addWidget(m_games, 1);

    auto* foldersRow = new QHBoxLayout;
    auto* foldersColumn = new QVBoxLayout;
    auto* foldersLabel = new QLabel(QStringLiteral("Fol&ders:"));
    m_folders = new QListWidget;
    m_folders->setObjectName("folders");
    m_folders->setAccessibleName("Folders");
    m_folders->setMaximumHeight(80);
    foldersLabel->setBuddy(m_folders);
    foldersColumn->addWidget(foldersLabel);
    foldersColumn->addWidget(m_folders);
    foldersRow->addLayout(foldersColumn, 1);
    auto* buttons = new QVBoxLayout;
    auto* play = new QPushButton(QStringLiteral("&Play"));
    play->setObjectName("play");
    auto* add = new QPushButton(QStringLiteral("&Add folder…"));
    add->setObjectName("addFolder");
    auto* remove = new QPushButton(QStringLiteral("&Remove folder"));
    remove->setObjectName("removeFolder");
    auto* rescan = new QPushButton(QStringLiteral("Re&scan"));
    rescan->setObjectName("rescan");
    for (QPushButton* button : {play, add, remove, rescan}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    foldersRow->addLayout(buttons);
    layout->addLayout(foldersRow);

    auto* statusRow = new QHBoxLayout;
    m_status = new QLabel;
    m_status->setObjectName("status");
    m_status->setAccessibleName("Library status");
    // The status can be selected with keyboard or mouse, so its text can be copied.
    m_status->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_unreadableButton = new QPushButton(QStringLiteral("&Unreadable files…"));
    m_unreadableButton->setObjectName("unreadable");
    m_unreadableButton->setAutoDefault(false);
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_unreadableButton);
    layout->addLayout(statusRow);
    setCentralWidget(central);

    // Tab follows the visual order: top row, table, folders, the four buttons, then the unreadable
    // files button.
    setTabOrder(m_search, m_filter);
    setTabOrder(m_filter, m_sort);
    setTabOrder(m_sort, m_games);
    setTabOrder(m_games, m_folders);
    setTabOrder(m_folders, play);
    setTabOrder(play, add);
    setTabOrder(add, remove);
    setTabOrder(remove, rescan);
    setTabOrder(rescan, m_unreadableButton);

    // Every keystroke sends the whole search text to the form, converted to UTF-8 by toStdString.
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_bind.run([this, text] { m_form.searchChange(text.toStdString()); }); });
    // Fires on any index change, including ones made in code.
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_bind.run([this, index] { m_form.filterChange(static_cast<LibraryFilter>(index)); });
    });
    // activated fires only on a user's choice. The view moves the header's indicator rather than
    // sorting, so the header drives sort() as a click would; item 5 gives column 1 + 5 / 2 = 3,
    // descending since 5 is odd.
    connect(m_sort, &QComboBox::activated, this, [this](int item) {
        m_games->horizontalHeader()->setSortIndicator(1 + item / 2, item % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    // The reverse of the mapping above: column 2 descending selects item (2 - 1) * 2 + 1 = 3.
    // Column 0, the cover, has no item and leaves the combo as it was; the blocker keeps the
    // combo's own signals quiet while it is set.
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        const QSignalBlocker quiet(m_sort);
        if (column >= 1)
            m_sort->setCurrentIndex((column - 1) * 2 + (order == Qt::DescendingOrder ? 1 : 0));
    });
    connect(m_games, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double-click plays the row with false as the second argument; Play passes true and
        // Enter passes whether Ctrl is held.
        m_bind.run([this, row = index.row()] { m_form.playRow(static_cast<std::size_t>(row), false); });
    });
    connect(play, &QPushButton::clicked, this, [this] {
        // With no current row, Play falls back to row 0.
        const int row = m_games->currentIndex().isValid() ? m_games->currentIndex().row() : 0;
        m_bind.run([this, row] { m_form.playRow(static_cast<std::size_t>(row), true); });
    });
    connect(add, &QPushButton::clicked, this, [this] {
        // The folder dialog runs before m_bind.run; only the chosen path is passed to the form.
        const std::string folder = chooseFolder(this);
        m_bind.run([this, folder] { m_form.addFolderClick(folder); });
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = m_folders->currentRow();
        // Nothing is sent when no folder is selected.
        if (row >= 0)
            m_bind.run([this, row] { m_form.removeFolderClick(static_cast<std::size_t>(row)); });
    });
    connect(rescan, &QPushButton::clicked, this, [this] { m_bind.run([this] { m_form.rescanClick(); }); });
    connect(m_unreadableButton, &QPushButton::clicked, this, &LibraryView::showUnreadable);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the window from any of its child widgets.
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // The key handling for both lives in eventFilter below.
    m_search->installEventFilter(this);
    m_games->installEventFilter(this);

    m_rowsWatch = form.observeRows([this] {
        m_model.reset();
        // After each change of rows the first row's Title cell becomes current, so the keyboard
        // lands on row 0; an empty list leaves no current cell.
        if (m_model.rowCount() > 0)
            m_games->setCurrentIndex(m_model.index(0, static_cast<int>(LibraryColumn::Title)));
    });
    m_stateWatch = form.observeState([this] { followState(); });
    // Called once now so the status and folders show before the form's first change.
    followState();
    resize(1010, 600);
    // It opens over the main window, where the player is looking (placed before it is first shown).
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->objectName() == QLatin1String("Form1") && window->isVisible()) {
            const QRect area = window->screen() ? window->screen()->availableGeometry() : QRect();
            QPoint at = window->frameGeometry().center() - QPoint(width() / 2, height() / 2);
            if (area.isValid())
                at = QPoint(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())),
                            std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
            move(at);
            break;
        }
}

void LibraryView::showEvent(QShowEvent* event)
{
    SideWindowView::showEvent(event);
    // On each show the search gets the focus with its text selected, so typing replaces the last
    // search.
    m_search->setFocus(Qt::ActiveWindowFocusReason);
    m_search->selectAll();
}

bool LibraryView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return SideWindowView::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl held with Enter passes true as the start flag to the form.
    const bool start = key->modifiers().testFlag(Qt::ControlModifier);
    if (watched == m_search && isEnter(key)) {
        m_bind.run([this, start] { m_form.playFirst(start); });
        return true;
    }
    // Down moves from the search to the table's first row; with no rows the key goes on to the
    // base class.
    if (watched == m_search && key->key() == Qt::Key_Down && m_model.rowCount() > 0) {
        m_games->setFocus(Qt::TabFocusReason);
        m_games->setCurrentIndex(m_model.index(0, static_cast<int>(LibraryColumn::Title)));
        return true;
    }
    // Space marks the row's game as a favourite, or unmarks it.
    if (watched == m_games && key->key() == Qt::Key_Space && !key->isAutoRepeat()) {
        // Auto-repeat is ignored, so holding Space toggles once; the key is consumed even with no
        // current row.
        const QModelIndex current = m_games->currentIndex();
        if (current.isValid())
            m_bind.run([this, row = current.row()] { m_form.favouriteRow(static_cast<std::size_t>(row)); });
        return true;
    }
    // Enter plays the current row and is consumed even when there is none.
    if (watched == m_games && isEnter(key)) {
        const QModelIndex current = m_games->currentIndex();
        if (current.isValid())
            m_bind.run([this, row = current.row(), start] { m_form.playRow(static_cast<std::size_t>(row), start); });
        return true;
    }
    return SideWindowView::eventFilter(watched, event);
}

// Refreshes the status, the unreadable button's visibility and the folder list from the form. The
// folder selection is kept by row number and clamped into the new list: row 4 in a list cut to
// three folders becomes row 2, and no selection (-1) becomes row 0.
void LibraryView::followState()
{
    m_status->setText(toQt(m_form.status()));
    m_unreadableButton->setVisible(!m_form.unreadable().empty());
    const int current = m_folders->currentRow();
    m_folders->clear();
    for (const library::LibraryFolder& folder : m_form.folders()) {
        auto* item = new QListWidgetItem(toQt(folder.path) + (folder.missing ? QStringLiteral(" (missing)") : QString()));
        if (folder.missing)
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
        m_folders->addItem(item);
    }
    // An empty list leaves no row current, so Remove folder then sends nothing.
    if (m_folders->count() > 0)
        m_folders->setCurrentRow(std::clamp(current, 0, m_folders->count() - 1));
}

void LibraryView::showUnreadable()
{
    // The dialog is built once as a child of the view and found again by its object name on later
    // calls.
    auto* dialog = findChild<QDialog*>("unreadableFiles");
    if (!dialog) {
        dialog = new QDialog(this);
        dialog->setObjectName("unreadableFiles");
        dialog->setWindowTitle(QStringLiteral("Files that could not be read"));
        auto* layout = new QVBoxLayout(dialog);
        auto* text = new QPlainTextEdit;
        text->setObjectName("unreadableList");
        text->setAccessibleName("Files that could not be read");
        text->setReadOnly(true);
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        layout->addWidget(text);
        auto* close = new QPushButton(QStringLiteral("&Close"));
        connect(close, &QPushButton::clicked, dialog, &QDialog::close);
        layout->addWidget(close);
        dialog->resize(640, 360);
    }
    // The list is refilled on every call, so an open dialog shows the form's unreadable files as
    // they are now, one "path: reason" line each.
    QString lines;
    for (const library::UnreadableFile& file : m_form.unreadable())
        lines += toQt(file.path) + QStringLiteral(": ") + toQt(file.reason) + '\n';
    dialog->findChild<QPlainTextEdit*>("unreadableList")->setPlainText(lines);
    // show, raise and activateWindow bring an already open dialog to the front; it is not modal.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace fern
