/*
 * Polls the top-level widgets for a visible GameLibrary window whose games table shows exactly the
 * expected number of rows, for up to 20 s, and returns it, or null when that never happens.
 */
#pragma once

#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QWidget>

namespace fern::test {

/// The library window once its scan has shown `rows` rows (or after 20 s).
inline QWidget* libraryWithRows(int rows)
{
    QWidget* found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->objectName() == "GameLibrary" && window->isVisible()) {
                    auto* table = window->findChild<QTableView*>("games");
                    // A matching row count alone is not enough; the status line must also have
                    // stopped saying Scanning.
                    if (table && table->model()->rowCount() == rows &&
                        !window->findChild<QLabel*>("status")->text().startsWith("Scanning"))
                        found = window;
                }
            return found != nullptr;
        },
        20000);
    return found;
}

} // namespace fern::test
