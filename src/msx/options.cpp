#include "msx/form1.h"

#include <string>

namespace fern {

void TForm1::computerClick()
{
    showTip({"Choose the MSX model:", "", "MSX1 for 64K games", "MSX2 for 128K games", "MSX2+for screen 12 games"});
    loadMachinePicture(computer.itemIndex());
    m_brain.optionChanged(computer);
    linecreate();
}

void TForm1::followSccPicture()
{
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
    showTip({"Here you can select if you want to use", "50 or 60 Hz.", "",
             "Herzt is the number of times the screen will be refreshed.",
             "60 Hz will make the screen a little bigger."});
    linecreate();
}

void TForm1::SramChange()
{
    showTip({"Here you can select how much memory", " you want to make available for the MSX.", "",
             "Some games, like Metal Gear 2 use 512Kb of memory"});
    m_brain.optionChanged(Sram);
    linecreate();
}

void TForm1::SvramChange()
{
    showTip({"Here you can select how much video", "memory you want to emulate.", "",
             "The video memory increases the video", "performance"});
    m_brain.optionChanged(Svram);
    linecreate();
}

void TForm1::resolutieClick()
{
    showTip({"Here you can select the screen", "resolution for the MSX emulation."});
    linecreate();
}

void TForm1::TrackBar1Change()
{
    speedlabel.setCaption(std::to_string(TrackBar1.position()));
    linecreate();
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
    showTip({"Here you can select if you want to use", "a Konami SCC 8 channel soundchip.", "",
             "This chip will give you great improvement", "in sound quality when used with 50% of the konami games"});
    m_brain.optionChanged(sccselect);
    followSccPicture();
    linecreate();
}

void TForm1::FMPACselectClick()
{
    showTip({"Here you can select if you want to use", "a panasonic FM-PAC sound cartridge.", "",
             "This chip will give you great improvement", "in sound quality when used with a lot of the MSX2 games"});
    m_brain.optionChanged(FMPACselect);
    followFmPicture();
    linecreate();
}

void TForm1::volbarChange()
{
    showTip({"This slider changes the sound volume", "of the MSX.", "", "It does not change the soundvolume of",
             "the FERN MSX front-end"});
    Label12.setCaption(std::to_string(volbar.position()));
    linecreate();
}

void TForm1::sqbarChange()
{
    Label13.setCaption(std::to_string(sqbar.position()));
    linecreate();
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
