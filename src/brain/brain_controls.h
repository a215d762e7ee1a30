#pragma once

// The main window's controls of the Brain: the " Brain" box, and the record panel that shows and
// edits the table's current record.

#include "controls/controls.h"
#include "options/option_table.h"
#include "platform/dialogs.h"

namespace fern {

struct BrainBoxControls : ControlGroup {
    /// The brain picture: asleep before the first lookup, active while a game is known.
    Picture Image2{*this, "Image2"};
    /// The lookup's result: "Sleeping", "Found", "Not found".
    Label brain{*this, "brain", "Sleeping"};
    /// How far the last lookup went through the table.
    ProgressBar ProgressBar1{*this, "ProgressBar1"};
    /// Links the playing song to the game.
    Button Button5{*this, "Button5", "music"};
    /// Chooses the game's cover picture.
    Button Button6{*this, "Button6", "cover"};
    /// Starts renaming the game.
    Button Button7{*this, "Button7", "name"};
    /// The game's name, or the medium's while it is not known.
    Label databaseline{*this, "databaseline", "-"};
    /// What the software database knows of the cartridge in slot 1, where the name row has room.
    Label softwareLine{*this, "softwareLine", ""};
    /// The renaming box.
    Edit Edit1{*this, "Edit1"};
    /// Stores the name typed into the renaming box.
    Button Button8{*this, "Button8", "ok"};
    /// How many games the table knows.
    Label known{*this, "known", "0"};
    /// Where the last lookup's count stopped.
    Label rectot{*this, "rectot", "0"};
    /// Deletes the game from the table.
    Button Button2{*this, "Button2", "delete"};
    /// The game's cover, shown in the "Selected MSX Configuration" group.
    Picture gamepic{*this, "gamepic"};
    /// The Options menu's item that brings the last deleted record back; enabled while there is one.
    MenuItem undoDelete{*this, "undoDelete", "&Undo delete"};
    /// Checked: an unknown game's lookup asks whether to add it. Unchecked: it is not added, as a
    /// No would do, so browsing the file list by keyboard asks nothing.
    MenuItem askToAdd{*this, "askToAdd", "&Ask to add unknown games"};
};

/// The launcher's switch (settings/switches_file.h) that remembers askToAdd.
inline constexpr const char* AskToAddSwitch = "AskToAdd";

struct RecordPanelControls : ControlGroup {
    Edit EditGamename{*this, "EditGamename"};
    Edit EditMediumname{*this, "EditMediumname"};
    /// The cover picture's file name.
    Edit Editimage{*this, "Editimage"};
    Combo EditGamemedium{*this, "EditGamemedium", {"Rom", "Disk"}, true};
    /// The mapper type.
    Combo EditRomtype{*this, "EditRomtype", rowOf(optionTable(), "slota").items, true};
    /// The machine.
    Combo EditMSXtype{*this, "EditMSXtype", {"MSX1", "MSX2", "MSX2+"}, true};
    Combo EditSCC{*this, "EditSCC", {"Yes", "No"}, true};
    Combo EditFMPAC{*this, "EditFMPAC", rowOf(optionTable(), "FMPACselect").items, true};
    Combo Editmemory{*this, "Editmemory", {"128", "256", "512"}, true};
    Combo Editvideomemory{*this, "Editvideomemory", {"128", "256"}, true};
    /// The song linked to the game.
    Edit Edittrack{*this, "Edittrack"};
    /// Moves through the table and edits it.
    Navigator DBNavigator{*this, "DBNavigator"};

    /// The cover dialog.
    OpenFileRequest OpenDialog1{
        "Select image from game", {{"BMP", "*.bmp"}, {"PNG", "*.png"}, {"JPEG", "*.jpg *.jpeg"}}, "bmp", ""};
};

} // namespace fern
