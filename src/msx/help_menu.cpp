/*
 * Handles the Help menu and the File menu's game by showing side windows. Text files go to the
 * reader after the application paths look them up, while CPU info, About and the space game show
 * their own forms. The tips item only flips a flag and its caption.
 */
#include "msx/form1.h"

#include "windows/about_box.h"
#include "windows/cpu_info.h"
#include "windows/reader.h"
#include "windows/space_game.h"

// The Help menu and the File menu's game: the side windows that the main window shows.

namespace fern {

void TForm1::fmsxhelpClick()
{
    m_sides.reader.showFile("fMSX-Dos manual", m_seams.files, m_paths.find(m_seams.files, {"fmsx-dos.txt"}));
}

void TForm1::Konamicombos1Click()
{
    m_sides.reader.showFile("Konami Cartridge Combo's", m_seams.files, m_paths.find(m_seams.files, {"combo.txt"}));
}

void TForm1::Info1Click()
{
    m_sides.reader.showFile("Info - FERN MSX Front-End 2.0G", m_seams.files,
                            m_paths.find(m_seams.files, {"About.txt"}));
}

void TForm1::FERNCFG1Click()
{
    m_sides.reader.showFile("View FERN.CFG file", m_seams.files, m_paths.find(m_seams.files, {"FERN.CFG"}));
}

void TForm1::Showtips1Click()
{
    // ShowTips toggles between 0 and 1, and the caption names what the next click will do.
    if (ShowTips == 0) {
        Showtips1.setCaption("Don't show tips");
        ShowTips = 1;
    } else {
        Showtips1.setCaption("Show tips");
        ShowTips = 0;
    }
}

void TForm1::associationClick()
{
    m_sides.cpuInfo.Form4.show();
}

void TForm1::About1Click()
{
    m_sides.about.Form3.show();
}

void TForm1::Game1Click()
{
    m_sides.space.Space.show();
}

} // namespace fern
