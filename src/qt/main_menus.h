#pragma once

#include "qt/binder.h"

class QMenuBar;

namespace fern {

class TForm1;

/// Fills the window's menu bar (MainMenu1) with the form's menus, each item bound to its model.
void buildMainMenus(QMenuBar* bar, TForm1& form, Binder& bind);

} // namespace fern
