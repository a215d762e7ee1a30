#include "msx/form1.h"

#include <charconv>
#include <string>

namespace fern {

namespace {

std::string number(int value)
{
    return std::to_string(value);
}

/// The number a caption holds, or nothing when it holds something else.
std::optional<int> numberIn(const std::string& caption)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(caption.data(), caption.data() + caption.size(), value);
    if (ec != std::errc() || end != caption.data() + caption.size())
        return std::nullopt;
    return value;
}

} // namespace

void TForm1::linecreate()
{
    // Tidy the labels that the file list may have left holding its mask.
    if (diskatext.caption() == "*.dsk") {
        DiskAPath = defaultDisk("drivea.dsk");
        diskatext.setCaption("drivea.dsk");
        DiskBPath = defaultDisk("driveb.dsk");
        diskbtext.setCaption("driveb.dsk");
    }
    if (slotatext.caption() == "*.rom")
        slotatext.setCaption("None");

    const int machine = computer.itemIndex();
    const int ram = Sram.itemIndex();
    const int video = sadapter.itemIndex();
    const int sound = scrd.itemIndex();

    std::string line;
    line.reserve(256);
    line += SlotAPath;
    line += SlotBPath;
    line += " -diska " + DiskAPath;
    line += " -diskb " + DiskBPath;
    if (machine == 0)
        line += " -msx1";
    else if (machine == 2)
        line += " -msx2+";
    line += " -rom " + number(slota.itemIndex()) + "," + number(slotb.itemIndex());
    if (numberIn(speedlabel.caption()) != 100)
        line += " -cpuspeed " + speedlabel.caption();
    line += " -sq " + number(sqbar.position());
    if (volbar.position() != 10)
        line += " -volume " + number(volbar.position());
    line += " -video " + number(resolutie.itemIndex());
    if (FMPACselect.itemIndex() != 0)
        line += " -fmpac " + number(FMPACselect.itemIndex());
    line += " -scc " + number(sccselect.itemIndex());
    if (freq.itemIndex() != 0)
        line += " -ifreq 60";
    if (ram == 1)
        line += " -ram 16";
    else if (ram == 2)
        line += " -ram 32";
    if (Svram.itemIndex() == 1)
        line += " -vram 16";
    if (spritegroup.itemIndex() == 1)
        line += " -sprite 1";
    if (vdpgroup.itemIndex() != 0)
        line += " -adjust " + number(vdpgroup.itemIndex());
    if (video == 0)
        line += " -chipset 1";
    else if (video == 1)
        line += " -chipset 2";
    else if (video == 2)
        line += " -chipset 255";
    if (vgabox.itemIndex() == 1)
        line += " -modeswitch 1";
    if (syncbox.itemIndex() == 1)
        line += " -sync 1";
    if (sound >= 0 && sound <= 5)
        line += " -sound " + number(sound);
    else if (sound == 6)
        line += " -sound 255";
    line += " -tape ";
    line += TapeFile;
    line += " -verbose 0";

    followSccPicture();
    followFmPicture();

    editline.setText(std::move(line));
}

} // namespace fern
