#include "msx/form1.h"

namespace fern {

void TForm1::placeCartridge(const std::string& path, const std::string& name)
{
    SlotAPath = path;
    slotatext.setCaption(name);
    CurrentMedium = name;
    identifyCartridge();
}

void TForm1::placeDisk(const std::string& path, const std::string& name)
{
    DiskAPath = path;
    diskatext.setCaption(name);
    CurrentMedium = name;
}

void TForm1::Clear1Click()
{
    SlotAPath.clear();
    slotatext.setCaption("None");
    linecreate();
    CurrentMedium = "None";
    databaseline.setCaption("None");
    forgetCartridge();
}

void TForm1::Clear2Click()
{
    SlotBPath.clear();
    slotbtext.setCaption("None");
    linecreate();
}

void TForm1::Button1Click()
{
    DiskAPath = defaultDisk("drivea.dsk");
    diskatext.setCaption("drivea.dsk");
    linecreate();
}

void TForm1::Button3Click()
{
    // The blank after the name is the program's own: the command line shows two blanks there.
    DiskBPath = defaultDisk("driveb.dsk ");
    diskbtext.setCaption("driveb.dsk");
    linecreate();
}

void TForm1::BitBtn1Click()
{
    if (slotatext.caption() != "None") {
        slotbtext.setCaption(slotatext.caption());
        SlotBPath = " " + SlotAPath;
        SlotAPath.clear();
        slotatext.setCaption("None");
        forgetCartridge();
    }
    linecreate();
}

void TForm1::BitBtn2Click()
{
    diskbtext.setCaption(diskatext.caption());
    DiskBPath = DiskAPath;
    diskatext.setCaption("drivea.dsk");
    DiskAPath = defaultDisk("drivea.dsk");
    linecreate();
}

void TForm1::slotaChange()
{
    showTip({"This setting lets you choose between", "five different game cartridge formats.",
             "If you have trouble finding the", "right type, try using the quicksettings."});
    checkforinput();
    if (RecordInSync)
        writeBack(Field::Romtype, slota.text());
    linecreate();
}

} // namespace fern
