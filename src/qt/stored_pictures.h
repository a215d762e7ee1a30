#pragma once

// The pictures stored with the windows themselves (not files of the application directory).

#include <QPixmap>

namespace fern::stored {

/// The tall picture behind the main window's right-hand button column.
QPixmap buttonColumn(int width, int height);
/// The brain picture of the Brain box before the first lookup.
QPixmap brain();
/// The glyph of the two move buttons: an arrow pointing down into the second slot or drive.
QPixmap moveDown();
/// The FM-PAC cartridge shown while an FM-PAC mode is chosen.
QPixmap fmPac();
/// The SCC sound chip shown while the SCC is on.
QPixmap scc();
/// Folder glyphs of the directory list: an opened folder (the way down to the current one) and a
/// closed one (a subfolder).
QPixmap folder(bool opened);
/// The glyph of a volume in the drive list.
QPixmap drive();
/// The MIDI player window's aeroplane, heading right.
QPixmap aeroplane();
/// The space game's ufo before its first hit: a red flying saucer with a green dome (32x32).
QPixmap saucer();
/// The space game's shot, flying right: red and yellow (16x16).
QPixmap shot();
/// The launcher's logo (240x120), the same drawing as the application directory's fernlogo.bmp.
QPixmap logo();
/// The window icon.
QPixmap windowIcon();

} // namespace fern::stored
