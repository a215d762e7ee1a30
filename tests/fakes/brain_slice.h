#pragma once

#include "brain/brain.h"
#include "brain/brain_controls.h"
#include "core/picture_files.h"
#include "fakes.h"
#include "media/media_places.h"
#include "options/option_controls.h"
#include "music/music_control.h"
#include "scratch_table.h"

#include <string>

namespace fern::test {

/// The Brain on its own: the real game table on a scratch file, fakes around it, and only the
/// controls it works on; no main window, no songs.
struct BrainSlice {
    struct Songs final : SongChoice {
        int songNumber() const override { return number; }
        void setSongNumber(int song) override { number = song; }
        int songCount() const override { return 0; }
        bool songExists(int) const override { return false; }
        void Playsong() override {}
        int number = 0;
    };
    struct Host final : BrainHost {
        void linecreate() override { ++lines; }
        void renamingShown(bool) override {}
        void machineApplied() override {}
        int lines = 0;
    };

    explicit BrainSlice(const OptionTable& table = optionTable()) : options(table)
    {
        for (const char* picture : {"brain.bmp", "brainactive.bmp", "none.bmp"})
            files.addFile(std::string("/app/images/") + picture, "BM");
    }
    /// Opens the table with `records` in it, in field order.
    void start(const std::vector<std::vector<std::string>>& records = {})
    {
        games.seed(records);
        brain.openTable();
    }
    /// Looks `medium` up as a pick in the file list would; `answers` reply to the questions.
    void lookUp(const std::string& medium, std::deque<bool> answers)
    {
        media.CurrentMedium = medium;
        dialogs.answers = std::move(answers);
        brain.searchgame();
    }

    FakeFileSystem files;
    FakeDialogs dialogs;
    FakePictures pictures;
    ScratchTable games;
    AppPaths paths{"/app/"};
    PictureFiles pictureFiles{paths, files, pictures};
    BrainBoxControls box;
    RecordPanelControls record;
    OptionControls options;
    IoControls io;
    MediaPlaces media{io, paths};
    Songs songs;
    Host host;
    FakeOldTableImport oldTable;
    Brain brain{{games, dialogs, files, paths, pictureFiles, oldTable}, box, record, options, media, songs, host};
};

} // namespace fern::test
