#include "qt/main_menus.h"

#include "msx/form1.h"
#include "qt/widget_kit.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <span>
#include <vector>

namespace fern {

namespace {

struct Item {
    MenuItem* model;
    /// A choice between alternatives shows its check mark; the other items have none.
    bool checkable = false;
    QKeySequence shortcut = {};
    /// A submenu's items: `model` is then the submenu's own entry.
    std::span<MenuItem> submenu = {};
};

struct Menu {
    const char* title;
    std::vector<Item> items;
};

} // namespace

void buildMainMenus(QMenuBar* bar, TForm1& form, Binder& bind)
{
    const Menu menus[] = {
        {"&File", {{&form.Load1}, {&form.SaveClose1}, {&form.Close1}, {&form.Game1}}},
        {"&Command", {{&form.Refresh1}, {&form.Show1}, {&form.Prompt1}, {&form.Execute1}}},
        {"Se&ttings", {{&form.Loadsettings1}, {&form.Save1}, {&form.FERNCFG1}}},
        {"&Options",
         {{&form.player},
          {&form.addsound},
          {&form.addimage},
          {&form.undoDelete, false, QKeySequence::Undo},
          {&form.useDetectedType},
          {&form.autoDetectType, true},
          {&form.askToAdd, true},
          {&form.resumeGames, true}}},
        {"&Emulator", {{&form.fMSX1, true}, {&form.BrMSX1, true}, {&form.machinesWindow}}},
        {"&Running game",
         {{&form.stopGame},
          {&form.pauseGame, true},
          {&form.resetGame},
          {&form.takeCover},
          {&form.saveState},
          {&form.loadState, false, {}, form.loadStates},
          {&form.startAfresh},
          {&form.nextDisk},
          {&form.previousDisk}}},
        {"&Games",
         {{&form.Library1, false, QKeySequence(Qt::CTRL | Qt::Key_L)}, {&form.recentGame0}, {&form.recentGame1},
          {&form.recentGame2}, {&form.recentGame3}, {&form.recentGame4}, {&form.recentGame5}, {&form.recentGame6},
          {&form.recentGame7}, {&form.recentGame8}, {&form.recentGame9}}},
        {"&Download", {{&form.DownloadROMPAK1}, {&form.Downloademulator1}, {&form.Downloadgames1}}},
        {"Onl&ine",
         {{&form.ContactUS1}, {&form.ContactFERN1}, {&form.FERNonline1}, {&form.Lookforupdate1},
          {&form.GotoMSXDatabase1}}},
        {"Hel&p",
         {{&form.fmsxhelp}, {&form.Konamicombos1}, {&form.Info1}, {&form.Showtips1}, {&form.association},
          {&form.About1}}},
    };
    bar->setObjectName("MainMenu1");
    for (const Menu& menu : menus) {
        QMenu* shown = bar->addMenu(menu.title);
        for (const Item& item : menu.items) {
            if (!item.submenu.empty()) {
                QMenu* sub = shown->addMenu(QString());
                bind.menuItem(*item.model, sub->menuAction());
                for (MenuItem& entry : item.submenu)
                    bind.menuItem(entry, sub->addAction(QString()));
                continue;
            }
            QAction* action = shown->addAction(QString());
            bind.menuItem(*item.model, action, item.checkable);
            action->setShortcut(item.shortcut);
        }
    }
    // What runs, in the menu bar's free end: the window's heights stay as they are.
    // Cut at its end, so "Running: GAME" stays in view and the reasons go to the tooltip.
    auto* status = new ElidedLabel(Qt::ElideRight);
    status->setContentsMargins(0, 0, 6, 0);
    // The bar lays its corner out once: room for a long game name from the start.
    status->setMinimumWidth(status->fontMetrics().averageCharWidth() * 56);
    bind.label(form.runningLine, status, "Running game");
    bar->setCornerWidget(status, Qt::TopRightCorner);
}

} // namespace fern
