#pragma once

// The project's own pictures, drawn by code: the files of the application directory's images/
// folder, and the Brain picture the main window also keeps in itself. Each function draws the same
// picture on every run.

#include <QImage>

namespace fern::pictures {

/// The machine pictures (112x72): MSX1, MSX2 and MSX2+.
QImage msx1Picture();
QImage msx2Picture();
QImage msx2PlusPicture();
/// The Brain's state icon (32x32): resting, or lit up while it has found a game.
QImage brainIcon(bool active);
/// The placeholder for a game without a cover (72x72).
QImage noCover();
/// The about box logos (240x120).
QImage fernLogo();
QImage kelpLogo();
/// The window icons (32x32, transparent around the drawing).
QImage boomIcon();
QImage launcherIcon();

} // namespace fern::pictures
