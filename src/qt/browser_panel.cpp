#include "qt/browser_panel.h"

#include "msx/form1.h"
#include "qt/stored_pictures.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace fern {

BrowserPanel::BrowserPanel(TForm1& form, WidgetKit& kit)
    : m_form(form), m_bind(kit.bind()), m_openFolder(stored::folder(true)), m_closedFolder(stored::folder(false)),
      m_driveIcon(stored::drive())
{
    setObjectName("browser");
    setFixedWidth(170);
    auto* layout = tight(new QVBoxLayout(this), 0, 2);

    m_driveList = new QComboBox;
    m_driveList->setAccessibleName("Drive");
    bindDriveList();
    layout->addWidget(m_driveList);

    m_directoryList = new QListWidget;
    m_directoryList->setAccessibleName("Folders");
    bindDirectoryList();
    layout->addWidget(m_directoryList, 1);

    layout->addWidget(kit.combo(m_form.FilterComboBox1, "File type"));

    auto* name = kit.edit(m_form.editname, "File name");
    name->setReadOnly(true);
    layout->addWidget(name);

    m_fileList = new QListWidget;
    m_fileList->setAccessibleName("Game files");
    bindFileList();
    layout->addWidget(m_fileList, 1);
}

namespace {

// A folder's depth, kept beside its name so that typing the name finds it (leading blanks would not).
constexpr int DepthRole = Qt::UserRole + 1;

// Draws each folder indented by its depth.
class IndentingDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + indent(option, index));
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(option, index), 0);
    }

private:
    // Two blanks' width per level, as the list has always looked.
    static int indent(const QStyleOptionViewItem& option, const QModelIndex& index)
    {
        return index.data(DepthRole).toInt() * 2 * option.fontMetrics.horizontalAdvance(QChar(' '));
    }
};

} // namespace

void BrowserPanel::bindDriveList()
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

void BrowserPanel::bindDirectoryList()
{
    m_directoryList->setObjectName("DirectoryListBox1");
    m_directoryList->installEventFilter(this);
    m_directoryList->setItemDelegate(new IndentingDelegate(m_directoryList));
    auto& model = m_form.DirectoryListBox1;
    m_bind.follow(model, [this, &model] {
        const QSignalBlocker block(m_directoryList);
        m_directoryList->clear();
        for (std::size_t i = 0; i < model.items().size(); ++i) {
            const auto& item = model.items()[i];
            const bool opened = static_cast<int>(i) <= model.currentIndex();
            auto* row = new QListWidgetItem(opened ? m_openFolder : m_closedFolder, toQt(item.caption));
            row->setData(DepthRole, item.depth);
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

void BrowserPanel::bindFileList()
{
    m_fileList->setObjectName("FileListBox1");
    m_fileList->setUniformItemSizes(true);
    m_fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto& model = m_form.FileListBox1;
    const auto showModel = [this, &model] {
        const QSignalBlocker block(m_fileList);
        if (model.itemIndex() >= 0) {
            m_fileList->setCurrentRow(model.itemIndex());
            return;
        }
        m_fileList->clearSelection();
        // The view's own invalid current index: without it, the list makes its first row current
        // when it merely gets the focus.
        m_fileList->QAbstractItemView::setCurrentIndex(QModelIndex());
    };
    m_bind.follow(model, [this, &model, showModel, filled = -1]() mutable {
        if (filled != model.generation()) {
            filled = model.generation();
            QStringList names;
            names.reserve(static_cast<qsizetype>(model.items().size()));
            for (const auto& name : model.items())
                names << toQt(name);
            const QSignalBlocker block(m_fileList);
            m_fileList->clear();
            m_fileList->addItems(names);
        }
        showModel();
    });
    // Only a selection picks a game: a click, or a key that moves the selection. A row that merely
    // becomes current (as on focus) selects nothing.
    connect(m_fileList, &QListWidget::itemSelectionChanged, this, [this, &model, showModel] {
        const auto selected = m_fileList->selectionModel()->selectedRows();
        if (!selected.isEmpty()) {
            const int row = selected.front().row();
            m_bind.run([&model, row] { model.select(row); });
        }
        // A row the model did not take (none, or a failed handler) shows the model's own choice.
        if (selected.isEmpty() || model.itemIndex() != m_fileList->currentRow())
            showModel();
    });
}

bool BrowserPanel::eventFilter(QObject* watched, QEvent* event)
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
    return QWidget::eventFilter(watched, event);
}

} // namespace fern
