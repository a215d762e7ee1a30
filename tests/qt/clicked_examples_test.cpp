// The documented option lines, reproduced by clicking the main window's controls.

#include "view_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

namespace fern::test {
namespace {

class ClickedExamples : public ViewFixture {
protected:
    ClickedExamples()
    {
        files.volumeList = {"/"};
        for (const char* picture : {"msx1.bmp", "msx2.bmp", "msx2plus.bmp", "brain.bmp", "brainactive.bmp", "none.bmp"})
            files.addFile(std::string("/FRONT/images/") + picture, "BM");
        files.addFile("/FRONT/settings.CFG", "100000500000002615#10000\r\n");
        for (int song = 1; song <= 72; ++song)
            files.addFile("/FRONT/music/" + std::to_string(song) + ".mid", "MThd");
        for (const char* game : {"A.ROM", "B.ROM", "KNIGHT.ROM"})
            files.addFile(std::string("/GAMES/") + game);
        open("/FRONT/", "/GAMES");
        buildEveryBand();
    }
    void choose(const char* name, int index)
    {
        auto* combo = view->findChild<QComboBox*>(name);
        ASSERT_NE(combo, nullptr) << name;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void slide(const char* name, int value) { view->findChild<QSlider*>(name)->setValue(value); }
    void pickGame(int row) { view->findChild<QListWidget*>("FileListBox1")->setCurrentRow(row); }
    std::string line() const { return view->findChild<QLineEdit*>("editline")->text().toStdString(); }
};

TEST_F(ClickedExamples, SavedDefaultsWithEmptySlots)
{
    struct Choice { const char* name; int away, saved; };
    const Choice choices[] = {{"slota", 3, 0}, {"slotb", 2, 0}, {"scrd", 3, 6}, {"sadapter", 0, 2}};
    // Away from the loaded values first, each click changing the line, so that choosing the saved
    // values again is a real change that has to reach the line.
    for (const Choice& c : choices) {
        const std::string before = line();
        choose(c.name, c.away);
        ASSERT_NE(line(), before) << c.name;
    }
    for (const Choice& c : choices)
        choose(c.name, c.saved);
    EXPECT_EQ(line(), " -diska /FRONT/disks/drivea.dsk -diskb /FRONT/disks/driveb.dsk -rom 0,0 -sq 5"
                      " -volume 15 -video 0 -scc 0 -chipset 255 -sound 255 -tape msx.cas -verbose 0");
}

TEST_F(ClickedExamples, OneCartridgeAndEveryOptionChanged)
{
    pickGame(2);
    for (auto [name, index] : {std::pair{"computer", 0}, {"freq", 1}, {"Sram", 2}, {"Svram", 1}, {"slota", 2},
                               {"slotb", 5}, {"resolutie", 2}, {"FMPACselect", 3}, {"sccselect", 1},
                               {"spritegroup", 1}, {"vdpgroup", 3}, {"vgabox", 1}, {"syncbox", 1}, {"sadapter", 1},
                               {"scrd", 3}})
        choose(name, index);
    slide("TrackBar1", 150);
    slide("sqbar", 3);
    slide("volbar", 10);
    EXPECT_EQ(line(), "/GAMES/KNIGHT.ROM -diska /FRONT/disks/drivea.dsk -diskb /FRONT/disks/driveb.dsk"
                      " -msx1 -rom 2,5 -cpuspeed 150 -sq 3 -video 2 -fmpac 3 -scc 1 -ifreq 60 -ram 32 -vram 16"
                      " -sprite 1 -adjust 3 -chipset 2 -modeswitch 1 -sync 1 -sound 3 -tape msx.cas -verbose 0");
}

TEST_F(ClickedExamples, TwoCartridges)
{
    pickGame(1);
    view->buttonFor(form->BitBtn1)->click();
    pickGame(0);
    EXPECT_EQ(line().rfind("/GAMES/A.ROM /GAMES/B.ROM -diska /FRONT/disks/drivea.dsk", 0), 0u);
}

} // namespace
} // namespace fern::test
