#pragma once

// The whole program, in-process, on a scratch application directory whose path holds a blank,
// shell characters and a byte that is not UTF-8, with a stand-in emulator that records how it was
// started.

#include "fakes.h"
#include "brain/sqlite_game_table.h"
#include "msx/form1.h"
#include "app/application.h"

#include "scratch_files.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace fern::test {

namespace fs = std::filesystem;

inline void write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class EndToEnd : public ::testing::Test {
protected:
    EndToEnd()
    {
        root = fs::temp_directory_path() / ("fern-e2e-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // Byte E9 is a Latin-1 e-acute: no valid UTF-8, as an old disk's folder names may be.
        app = root / "front end $(touch pwned); `touch pwned2` 'q' \"d\" caf\xE9";
        games = root / "my g\xE9mes";
        write(app / "settings.CFG", "100000500000002615#10000\r\n");
        fs::create_directories(app / "images");
        for (const char* picture : {"msx1.bmp", "msx2.bmp", "msx2plus.bmp", "brain.bmp", "brainactive.bmp", "none.bmp"})
            fs::copy_file(fs::path(FERN_APP_DIR) / "images" / picture, app / "images" / picture,
                          fs::copy_options::overwrite_existing);
        // The stand-in emulator: records its arguments, one a line, and its working directory.
        const fs::path emulator = app / "emulator" / "fMSX-DOS.exe";
        write(emulator, "#!/bin/sh\n"
                        "here=$(dirname \"$0\")\n"
                        "pwd > \"$here/cwd.txt\"\n"
                        "printf '%s\\n' \"$@\" > \"$here/args.tmp\" && mv \"$here/args.tmp\" \"$here/args.txt\"\n");
        fs::permissions(emulator, fs::perms::owner_all);
        for (int song = 1; song <= 72; ++song)
            write(app / "music" / (std::to_string(song) + ".mid"), "MThd");
        fs::create_directories(app / "MSXDATA");
        createGameTable((app / "MSXDATA" / "gamedata.db").string());
        write(games / "King's Valley.rom", "");
        write(games / "KNIGHT.ROM", "");
        fs::current_path(games);
    }
    ~EndToEnd() override
    {
        fs::current_path(fs::temp_directory_path());
        removeTree(root);
    }

    int run(const std::function<void(TForm1&, QMainWindow&)>& player, std::vector<std::string> arguments = {})
    {
        return runWithForms([&](Forms& forms, QMainWindow& window) { player(forms.main, window); },
                            std::move(arguments));
    }

    int runWithForms(const std::function<void(Forms&, QMainWindow&)>& player, std::vector<std::string> arguments = {})
    {
        AppOptions options;
        options.dialogs = &dialogs;
        options.midi = &midi;
        options.applicationDirectory = app.string() + "/";
        options.paradoxReader = FERN_PARADOX_READER;
        options.onShown = [&](Forms& forms, QMainWindow& window) {
            player(forms, window);
            QApplication::quit();
        };
        arguments.insert(arguments.begin(), "fern");
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(arguments.size());
        return runApplication(argc, argv.data(), options);
    }

    fs::path root, app, games;
    FakeDialogs dialogs;
    FakeMidi midi;
};

} // namespace fern::test
