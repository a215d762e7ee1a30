#pragma once

#include "qt/side_window_view.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QPixmap>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

namespace fern {

class GameLibrary;

/// The library's rows for a table view: only the rows on the screen are ever asked for, so
/// 100,000 games cost no more to show than a screenful.
class LibraryTableModel : public QAbstractTableModel {
public:
    LibraryTableModel(GameLibrary& form, const EventGate& gate);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;
    /// The rows changed in the form.
    void reset();

private:
    QPixmap cover(std::string_view path) const;

    GameLibrary& m_form;
    const EventGate& m_gate;
    mutable QCache<QString, QPixmap> m_covers{400};
};

/// The game library window.
class LibraryView : public SideWindowView {
    Q_OBJECT
public:
    LibraryView(GameLibrary& form, const EventGate& gate);
    /// How "&Add folder…" asks for a folder; a test answers it itself. Gives the file system's
    /// bytes, empty when the player cancelled.
    std::function<std::string(QWidget* parent)> chooseFolder;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followState();
    void showUnreadable();

    GameLibrary& m_form;
    LibraryTableModel m_model;
    QLineEdit* m_search;
    QComboBox* m_filter;
    QComboBox* m_sort;
    QTableView* m_games;
    QListWidget* m_folders;
    QLabel* m_status;
    QPushButton* m_unreadableButton;
    bool m_placed = false;
    Notifier::Subscription m_rowsWatch;
    Notifier::Subscription m_stateWatch;
};

} // namespace fern
