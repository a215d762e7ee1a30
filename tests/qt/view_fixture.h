#pragma once

#include "fakes.h"
#include "msx/form1.h"
#include "music/midi_player_window.h"
#include "qt/main_window.h"
#include "scratch_table.h"
#include "windows/about_box.h"
#include "windows/cpu_info.h"
#include "windows/reader.h"
#include "windows/space_game.h"
#include "windows/tips_window.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace fern::test {

/// A main window on an in-memory file system, with fakes for everything outside.
class ViewFixture : public ::testing::Test {
protected:
    /// Makes the form, runs its start-up and shows its view.
    void open(const char* applicationDirectory, char separator, const char* startDirectory)
    {
        StartUp startUp;
        startUp.applicationDirectory = applicationDirectory;
        startUp.separator = separator;
        startUp.startDirectory = startDirectory;
        form = std::make_unique<TForm1>(Seams{dialogs, launcher, shell, midi, pictures, files, table}, startUp,
                                        SideForms{reader, about, cpuInfo, tips, midiWindow, space});
        form->FormCreate();
        view = std::make_unique<MainWindowView>(*form, gate);
        form->window.show();
        QApplication::processEvents();
    }

    FakeFileSystem files{'/'};
    FakeDialogs dialogs;
    FakeLauncher launcher;
    FakeShell shell;
    FakeMidi midi;
    FakePictures pictures{files};
    ScratchTable table;
    EventGate gate{dialogs};
    Treader reader;
    TForm3 about;
    TForm4 cpuInfo;
    TForm5 tips;
    TForm6 midiWindow;
    TSpace space;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<MainWindowView> view;
};

} // namespace fern::test
