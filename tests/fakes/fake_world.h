#pragma once

#include "core/picture_files.h"
#include "fakes.h"
#include "msx/form1.h"
#include "music/midi_player_window.h"
#include "scratch_table.h"
#include "windows/about_box.h"
#include "windows/cpu_info.h"
#include "windows/game_library.h"
#include "windows/reader.h"
#include "windows/space_game.h"
#include "windows/tips_window.h"

#include <memory>

namespace fern::test {

/// What a main window needs around it: fakes of the outside world, a game table on a scratch
/// file, and the six side forms.
struct FakeWorld {
    /// The main window on this world, made but not started.
    std::unique_ptr<TForm1> makeForm(const StartUp& startUp)
    {
        paths = AppPaths(startUp.applicationDirectory);
        return std::make_unique<TForm1>(Seams{dialogs, launcher, shell, midi, pictures, files, table, software, oldTable,
                                              emulator, played},
                                        startUp, SideForms{reader, about, cpuInfo, tips, midiWindow, space, library});
    }

    FakeFileSystem files;
    FakeDialogs dialogs;
    FakeLauncher launcher;
    FakeShell shell;
    FakeMidi midi;
    FakePictures pictures;
    ScratchTable table;
    FakeSoftware software;
    FakeOldTableImport oldTable;
    FakeEmulator emulator{files};
    FakePlayRecorder played;
    /// The application directory of the last form made; the about box finds its pictures there.
    AppPaths paths{"/"};
    PictureFiles pictureFiles{paths, files, pictures};
    Treader reader;
    TForm3 about{shell, pictureFiles};
    TForm4 cpuInfo;
    TForm5 tips;
    TForm6 midiWindow;
    TSpace space;
    GameLibrary library;
};

} // namespace fern::test
