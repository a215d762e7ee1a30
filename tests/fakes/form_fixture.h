/*
 * Stocks FakeWorld's fake file system with the application directory /FRONT/ (emulator and disks
 * folders, machine pictures, 72 MIDI songs and a default settings file), plus /GAMES and a second
 * volume, then builds the main window from a StartUp record. make only constructs the form, while
 * started also runs FormCreate. Each make call replaces form, so a reference returned by an
 * earlier call no longer refers to a live window.
 */
#pragma once

#include "fake_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace fern::test {

/// A main window on an in-memory application directory "/FRONT/" with the program's own files
/// in place, and its side windows.
class FormFixture : public ::testing::Test, protected FakeWorld {
protected:
    static constexpr const char* App = "/FRONT/";
    static constexpr const char* DefaultSettings = "100000500000002615#10000\r\n";

    FormFixture()
    {
        files.volumeList = {"/", "/media/d"};
        files.addDirectory("/FRONT/emulator");
        files.addDirectory("/FRONT/disks");
        files.addFile(path("images/msx1.bmp"), "BM1");
        files.addFile(path("images/msx2.bmp"), "BM2");
        files.addFile(path("images/msx2plus.bmp"), "BM3");
        for (int song = 1; song <= 72; ++song)
            files.addFile(path("music/" + std::to_string(song) + ".mid"), "MThd");
        // Points the MIDI fake at this same fake file system, so the songs added above are the
        // ones it can find.
        midi.files = &files;
        for (const char* picture : {"brain.bmp", "brainactive.bmp", "none.bmp"})
            files.addFile(path(std::string("images/") + picture), "BM");
        files.addFile(path("settings.CFG"), DefaultSettings);
        files.addDirectory("/GAMES");
        files.addDirectory("/media/d");
    }

    // path("music/1.mid") gives "/FRONT/music/1.mid"; App already ends in a slash, so relative
    // must not start with one.
    static std::string path(const std::string& relative) { return App + relative; }
    void seed(const std::vector<std::vector<std::string>>& records) { table.seed(records); }

    /// The main window made, not yet started.
    TForm1& make(std::vector<std::string> arguments = {}, std::string startDirectory = "/GAMES")
    {
        StartUp startUp;
        startUp.applicationDirectory = App;
        startUp.startDirectory = std::move(startDirectory);
        startUp.arguments = std::move(arguments);
        startUp.cpu = cpu;
        form = makeForm(startUp);
        return *form;
    }

    /// The main window after its start-up sequence.
    TForm1& started(std::vector<std::string> arguments = {})
    {
        make(std::move(arguments));
        form->FormCreate();
        return *form;
    }

    CpuIdentity cpu{"GenuineIntel", 6};
    std::unique_ptr<TForm1> form;
};

} // namespace fern::test
