/*
 * Handles changes to the emulator option controls. Most handlers pass their control to
 * optionChanged, which uses the control's row to show a tip, load the machine picture, tell
 * m_brain when the row has a field, and follow the SCC or FM-PAC picture. It then runs the
 * handler's own step and rebuilds the command line. The sprite, VDP and sound adapter handlers
 * only rebuild the line.
 */
#include "msx/form1.h"

#include <string>

namespace fern {

void TForm1::optionChanged(const Control& option, const Handler& own)
{
    // The control must have a row, because rowOf's result is dereferenced without a check.
    const OptionRow& row = *rowOf(option);
    if (!row.tip.empty())
        showTip(row.tip);
    if (row.picture == OptionRow::Picture::Machine)
        loadMachinePicture(value(row));
    if (row.field)
        m_brain.optionChanged(option);
    if (row.picture == OptionRow::Picture::Scc)
        followSccPicture();
    else if (row.picture == OptionRow::Picture::FmPac)
        followFmPicture();
    // The own step runs after the row's steps and just before the line is rebuilt.
    if (own)
        own();
    linecreate();
}

void TForm1::computerClick()
{
    optionChanged(computer);
}

void TForm1::followSccPicture()
{
    // Index 0 hides the picture and index 1 shows it; any other index leaves it as it was.
    if (sccselect.itemIndex() == 0)
        sccpic.setVisible(false);
    else if (sccselect.itemIndex() == 1)
        sccpic.setVisible(true);
}

void TForm1::followFmPicture()
{
    fmpic.setVisible(FMPACselect.itemIndex() != 0);
}

void TForm1::freqClick()
{
    optionChanged(freq);
}

void TForm1::SramChange()
{
    optionChanged(Sram);
}

void TForm1::SvramChange()
{
    optionChanged(Svram);
}

void TForm1::resolutieClick()
{
    optionChanged(resolutie);
}

void TForm1::TrackBar1Change()
{
    optionChanged(TrackBar1, [this] { speedlabel.setCaption(std::to_string(TrackBar1.position())); });
}

void TForm1::SpinButton1UpClick()
{
    TrackBar1.setPosition(TrackBar1.position() + 1);
}

void TForm1::SpinButton1DownClick()
{
    TrackBar1.setPosition(TrackBar1.position() - 1);
}

void TForm1::sccselectClick()
{
    optionChanged(sccselect);
}

void TForm1::FMPACselectClick()
{
    optionChanged(FMPACselect);
}

void TForm1::volbarChange()
{
    optionChanged(volbar, [this] { Label12.setCaption(std::to_string(volbar.position())); });
}

void TForm1::sqbarChange()
{
    optionChanged(sqbar, [this] { Label13.setCaption(std::to_string(sqbar.position())); });
}

void TForm1::spritegroupChange()
{
    linecreate();
}

void TForm1::vdpgroupChange()
{
    linecreate();
}

void TForm1::sadapterClick()
{
    linecreate();
}

} // namespace fern
