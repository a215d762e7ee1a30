#include "msx/form1.h"

#include "core/error.h"
#include "platform/file_system.h"
#include "windows/game_library.h"

#include <algorithm>

// The file list's choice, the slot and drive buttons, and dropped files: each puts a medium in
// its place, looks it up where it becomes the current medium, and rebuilds the command line.

namespace fern {

void TForm1::fileListChanged()
{
    editname.setText(FileListBox1.itemIndex() >= 0 ? FileListBox1.selectedText() : FileListBox1.mask());
    FileListBox1Change();
}

void TForm1::FileListBox1Change()
{
    // Whether a file is chosen is the list's selection, not its name: "*.rom" is a valid file name.
    const bool selected = FileListBox1.itemIndex() >= 0;
    if (FileListBox1.mask() == "*.rom" && (slotatext.caption() == "None" || selected)) {
        if (selected) {
            placeCartridge(FileListBox1.fileName(), editname.text());
        } else {
            m_media.placeCartridgeMask(editname.text());
            m_identity.forget();
        }
        searchgame();
    }
    if (FileListBox1.mask() == "*.dsk" && (diskatext.caption() == "drivea.dsk" || selected)) {
        if (selected)
            placeDisk(FileListBox1.fileName(), editname.text());
        else
            m_media.placeDiskMask(editname.text());
        searchgame();
    }
    linecreate();
}

void TForm1::FilterComboBox1Change()
{
    showTip({"MSX-Roms are cartridge images.", "MSX-Disks are floppy images.", "The extension used for these images",
             "are <filename>.dsk and <filename>.rom", "Floppydisk images which contain more",
             "then 1 disk can be selected by pressing", "CTRL+1..9 during MSX emulation.", "", "Remember:",
             "A catridge always overrules the diskdrive!"});
}

void TForm1::placeCartridge(const std::string& path, const std::string& name)
{
    m_media.placeCartridge(path, name);
    m_identity.identify(m_media.SlotAPath, slotatext.caption());
}

void TForm1::placeDisk(const std::string& path, const std::string& name)
{
    m_media.placeDisk(path, name);
    adviseDisk();
}

void TForm1::adviseDisk()
{
    if (!m_diskAdvice)
        return;
    // As the command line names the machine: MSX2 without a choice, 60 Hz unless "50Hz" is chosen.
    const int machine = computer.itemIndex();
    const std::string type = machine == 0 ? "MSX1" : machine == 2 ? "MSX2+" : "MSX2";
    // The answer may come later: it is shown only when no newer question was asked and the Brain
    // box still holds the line it would replace, so a cartridge picked meanwhile keeps its own.
    const unsigned question = ++m_diskQuestions;
    m_diskAdvice(type, freq.itemIndex() == 0 ? 50 : 60,
                 [this, question, before = softwareLine.caption()](const std::string& line) {
                     if (question == m_diskQuestions && !line.empty() && softwareLine.caption() == before)
                         softwareLine.setCaption(line);
                 });
}

void TForm1::Clear1Click()
{
    m_media.clearSlot1();
    linecreate();
    databaseline.setCaption("None");
    m_identity.forget();
}

void TForm1::Clear2Click()
{
    m_media.clearSlot2();
    m_identity.forgetSlot2();
    linecreate();
}

void TForm1::Button1Click()
{
    m_media.restoreDriveA();
    linecreate();
}

void TForm1::Button3Click()
{
    m_media.restoreDriveB();
    linecreate();
}

void TForm1::BitBtn1Click()
{
    if (m_media.moveCartridgeDown())
        m_identity.moveDown();
    linecreate();
}

void TForm1::BitBtn2Click()
{
    m_media.moveDiskDown();
    linecreate();
}

void TForm1::slotaChange()
{
    // Either list writes slot 1's type: the record has one mapper type.
    optionChanged(slota);
}

bool TForm1::acceptsDrop(DropTarget target, const std::string& path) const
{
    return dropPlace(target, path) && m_seams.files.isFile(path);
}

void TForm1::dropFile(DropTarget target, const std::string& path)
{
    if (!acceptsDrop(target, path))
        return;
    const std::string name = fileNameOf(path);
    // As the file list would put it there, without moving the file list.
    switch (*dropPlace(target, path)) {
    case DropTarget::Slot1:
        placeCartridge(path, name);
        searchgame();
        break;
    case DropTarget::Slot2:
        m_media.placeInSlot2(path, name);
        m_identity.identifySlot2(path);
        break;
    case DropTarget::DriveA:
        placeDisk(path, name);
        searchgame();
        break;
    case DropTarget::DriveB:
        m_media.placeInDriveB(path, name);
        adviseDisk();
        break;
    case DropTarget::Window:
        break;
    }
    linecreate();
}

void TForm1::Library1Click()
{
    m_sides.library.playsChanged();
    m_sides.library.library.show();
}

void TForm1::showRecentGames(std::vector<RecentGame> games)
{
    // What was played changed: the library's play columns follow.
    m_sides.library.playsChanged();
    games.resize(std::min<std::size_t>(games.size(), recentGameItems().size()));
    m_recentGames = std::move(games);
    for (std::size_t i = 0; i < recentGameItems().size(); ++i) {
        MenuItem& item = *recentGameItems()[i];
        item.setVisible(i < m_recentGames.size());
        if (i >= m_recentGames.size())
            continue;
        // The digit is the item's letter; an ampersand of the name is shown as itself.
        std::string caption = "&" + std::to_string((i + 1) % 10) + " ";
        for (const char c : fileNameOf(m_recentGames[i].path))
            caption += c == '&' ? std::string("&&") : std::string(1, c);
        item.setCaption(caption);
    }
}

void TForm1::recentGameClick(std::size_t index)
{
    if (index < m_recentGames.size())
        playFromLibrary(m_recentGames[index].path, m_recentGames[index].cartridge, false);
}

void TForm1::playFromLibrary(const std::string& path, bool cartridge, bool start)
{
    const DropTarget target = cartridge ? DropTarget::Slot1 : DropTarget::DriveA;
    if (!acceptsDrop(target, path))
        throw cannotOpenFile(path);
    dropFile(target, path);
    if (start)
        startknopClick();
}

} // namespace fern
