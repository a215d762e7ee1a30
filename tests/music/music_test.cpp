// The background music and the MIDI player window, on a fake player that gives its notices when
// the test says so.

#include "form_fixture.h"

namespace fern::test {
namespace {

// `noticeArrives` calls the form's notify handler directly, in place of the event loop. `song(n)`
// is the path of music/<n>.mid under the front folder, the same form in which the player records
// what it opened.
class Music : public FormFixture {
protected:
    /// The player's notice of the play that just ended, as the event loop delivers it.
    void noticeArrives() { form->MediaPlayer1Notify(); }
    std::string song(int number) const { return path("music/" + std::to_string(number) + ".mid"); }
};

TEST_F(Music, ASongThatEndsByItselfIsFollowedByARandomOne)
{
    started();
    ASSERT_EQ(midi.opened.size(), 1u) << "start-up plays a song";
    // Each finished song followed by its notice opens exactly one more. The file opened matches
    // the newly drawn SongNumber, which stays within 1 to 72; twenty rounds run the draw many
    // times.
    for (int round = 0; round < 20; ++round) {
        midi.finish();
        noticeArrives();
        ASSERT_EQ(midi.opened.size(), 2u + round);
        EXPECT_EQ(midi.opened.back(), song(form->songs().SongNumber));
        EXPECT_GE(form->songs().SongNumber, 1);
        EXPECT_LE(form->songs().SongNumber, 72);
        EXPECT_EQ(midi.mode(), MidiPlayer::Playing);
    }
}

TEST_F(Music, OnlyTheEndOfASongStartsAnotherAndOnlyWhileNotStoppedByTheUser)
{
    started();
    // The notice of a song that the next Open closed arrives while the next one plays.
    form->nextrandomClick();
    const auto opened = midi.opened.size();
    noticeArrives();
    EXPECT_EQ(midi.opened.size(), opened);

    // Stopping sets the flag to 1. A notice arriving then opens nothing, and the next random click
    // clears the flag and opens exactly one song.
    form->stopmusicClick();
    EXPECT_EQ(form->songs().MusicStoppedByUser, 1);
    noticeArrives();
    EXPECT_EQ(midi.opened.size(), opened);

    form->nextrandomClick();
    EXPECT_EQ(form->songs().MusicStoppedByUser, 0);
    EXPECT_EQ(midi.opened.size(), opened + 1);
}

TEST_F(Music, AFailedOpenLeavesTheSongNumberAndTheStopFlagAndOpensNothing)
{
    started();
    form->stopmusicClick();
    // When Open throws, SongNumber and the stop flag keep their values and no device is left open.
    midi.openFails = true;
    form->songs().SongNumber = 7;
    EXPECT_THROW(form->Playsong(), Error);
    EXPECT_EQ(form->songs().SongNumber, 7);
    EXPECT_EQ(form->songs().MusicStoppedByUser, 1);
    EXPECT_FALSE(midi.isOpen());
    // Nothing open: a stop fails with the player's own words; the launch still goes on.
    EXPECT_THROW(
        {
            try {
                form->stopmusicClick();
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "No MCI device open");
                // The error is rethrown so that EXPECT_THROW still sees it after its text has been
                // checked.
                throw;
            }
        },
        Error);
}

// The song file is checked by Open itself, not later by the synthesizer: a missing one is told in
// its place in the start-up, before the settings' error.
TEST_F(Music, ASongThatCannotOpenFailsInItsPlaceInTheStartUp)
{
    // With every song gone and no settings file, the song's error comes first and the settings'
    // error second, and the player stays NotReady.
    for (int n = 1; n <= 72; ++n)
        files.remove(song(n));
    files.remove(path("settings.CFG"));
    started();
    EXPECT_EQ(dialogs.errors(), (std::vector<std::string>{"Cannot open " + song(form->songs().SongNumber),
                                                          "Cannot open file /FRONT/settings.CFG"}));
    EXPECT_EQ(midi.mode(), MidiPlayer::NotReady);
}

TEST_F(Music, TheCountEndsAtTheFirstMissingSongAndReportsAChange)
{
    struct Case { int last; int gap; std::vector<std::string> messages; const char* status; const char* count; };
    const Case cases[] = {
        {72, 0, {}, "Normal", "72"},
        {80, 0, {"New music initialized"}, "Music added", "80"},
        {12, 11, {"Warning, music appears to be removed"}, "Music removed", "10"},
    };
    for (const Case& c : cases) {
        // The files are cleared up to 90 so that every case, including the 80-song one, starts
        // from an empty music folder.
        for (int n = 1; n <= 90; ++n)
            files.remove(song(n));
        for (int n = 1; n <= c.last; ++n)
            if (n != c.gap)
                files.addFile(song(n), "MThd");
        dialogs.shown.clear();
        started();
        std::vector<std::string> messages;
        for (const auto& shown : dialogs.shown)
            if (shown.kind == "message")
                messages.push_back(shown.text);
        EXPECT_EQ(messages, c.messages) << c.last;
        EXPECT_EQ(form->soundstatus.caption(), c.status);
        EXPECT_EQ(form->Label24.caption(), c.count);
        // A second check finds the count just stored, so the status returns to "Normal".
        form->checkmusicbtnClick();
        EXPECT_EQ(form->soundstatus.caption(), "Normal") << "a second check finds no change";
    }
}

TEST_F(Music, NextAndPreviousWrapAroundTheCount)
{
    started();
    // A member-function pointer lets one table drive both steps. Both song 1 and song 0 step back
    // to 72, 72 steps forward to 1, and each step opens the new song.
    struct Case { int from; void (TForm1::*step)(); int to; };
    for (const Case& c : {Case{72, &TForm1::nextsong, 1}, Case{5, &TForm1::nextsong, 6},
                          Case{1, &TForm1::previoussong, 72}, Case{0, &TForm1::previoussong, 72},
                          Case{9, &TForm1::previoussong, 8}}) {
        form->songs().SongNumber = c.from;
        (form.get()->*c.step)();
        EXPECT_EQ(form->songs().SongNumber, c.to) << c.from;
        EXPECT_EQ(midi.opened.back(), song(c.to));
    }
}

TEST_F(Music, SongZeroPlaysNothingAndOnlyClearsTheStopFlag)
{
    started();
    form->stopmusicClick();
    const auto opened = midi.opened.size();
    form->songs().SongNumber = 0;
    // Song 0 opens nothing, yet Playsong still clears the stop flag.
    form->Playsong();
    EXPECT_EQ(midi.opened.size(), opened);
    EXPECT_EQ(form->songs().MusicStoppedByUser, 0);
}

TEST_F(Music, WithNoSongsTheDrawNamesSongOne)
{
    for (int n = 1; n <= 72; ++n)
        files.remove(song(n));
    started();
    EXPECT_EQ(form->songs().SongCount, 0);
    midi.openFails = false;
    dialogs.shown.clear();
    // With a count of 0 the draw still gives 1, and opening that missing file throws.
    EXPECT_THROW(form->nextrandomClick(), Error);
    EXPECT_EQ(form->songs().SongNumber, 1);
}

class MidiWindow : public FormFixture {
protected:
    // Runs start-up, sets the song number, then creates the MIDI window from the form's shared
    // song state.
    TForm6& created(int songNumber)
    {
        started();
        form->songs().SongNumber = songNumber;
        midiWindow.FormCreate(form->songs());
        return midiWindow;
    }
};

TEST_F(MidiWindow, ItsCreationTakesTheSongStateAndItsBarFollowsWithinItsRange)
{
    TForm6& window = created(1);
    // The bar's maximum is SongCount. SelectedTrack stays 0 until the bar moves, so Button1 sets
    // SongNumber to 0.
    EXPECT_EQ(window.TrackBar1.max(), 72);
    EXPECT_EQ(window.barnr.caption(), "1");
    EXPECT_EQ(window.SelectedTrack, 0) << "the bar did not move";
    // Play before the bar first moves: song 0, nothing new plays.
    window.Button1.click();
    EXPECT_EQ(form->songs().SongNumber, 0);
    window.Timer1.tick();
    EXPECT_EQ(window.track.caption(), "0");

    // A tick copies SongNumber into the track caption as it is, while the bar is held within its
    // maximum: 99 shows as 99 with the bar at 72.
    form->songs().SongNumber = 99;
    window.Timer1.tick();
    EXPECT_EQ(window.TrackBar1.position(), 72);
    EXPECT_EQ(window.track.caption(), "99");
}

TEST_F(MidiWindow, StopShowsAtTheNextTickAndTheOtherButtonsAtOnce)
{
    TForm6& window = created(72);
    // The stop shows only after the next Timer1 tick. Button4 steps 72 forward to 1 and updates
    // the bar and the status at once; Button5 steps back to 72.
    window.Button2.click();
    EXPECT_EQ(window.Status.caption(), "playing");
    window.Timer1.tick();
    EXPECT_EQ(window.Status.caption(), "stopped");
    window.Button4.click();
    EXPECT_EQ(form->songs().SongNumber, 1);
    EXPECT_EQ(window.TrackBar1.position(), 1);
    EXPECT_EQ(window.Status.caption(), "playing");
    window.Button5.click();
    EXPECT_EQ(form->songs().SongNumber, 72);
}

TEST_F(MidiWindow, TheAeroplaneFliesItsLoopAndStartsAgainAtTheTopLeft)
{
    TForm6& window = created(3);
    struct Mark { int left, top, phase; };
    std::vector<Mark> marks;
    int phase = window.FlightPhase;
    // A mark is recorded at each FlightPhase change, up to six within 5000 ticks: phases 2 to 5,
    // the reset to phase 1 at the top left, then phase 2 again.
    for (int tick = 0; tick < 5000 && marks.size() < 6; ++tick) {
        window.Timer2.tick();
        if (window.FlightPhase != phase) {
            phase = window.FlightPhase;
            marks.push_back({window.vlieg.left(), window.vlieg.top(), phase});
        }
    }
    // A phase change lets the next phase's step run in the same tick, except after the reset.
    const std::vector<std::tuple<int, int, int>> expected{{400, 1, 2},   {-23, 75, 3}, {51, 76, 4},
                                                           {91, 115, 5}, {-24, 0, 1},  {400, 1, 2}};
    ASSERT_EQ(marks.size(), expected.size());
    for (std::size_t i = 0; i < marks.size(); ++i)
        EXPECT_EQ(std::make_tuple(marks[i].left, marks[i].top, marks[i].phase), expected[i]) << i;
}

TEST_F(MidiWindow, TicksCaughtUpAtOnceLeaveWhatTicksOneByOneWould)
{
    // For each count n, `catchUp(n)` must leave the same position and phase as n single ticks; the
    // large counts cover many loops.
    for (long long ticks : {1LL, 423LL, 1000LL, 5000LL, 123457LL}) {
        TForm6 one, many;
        for (long long i = 0; i < ticks; ++i)
            one.Timer2.tick();
        many.Timer2.catchUp(ticks);
        EXPECT_EQ(many.vlieg.left(), one.vlieg.left()) << ticks;
        EXPECT_EQ(many.vlieg.top(), one.vlieg.top()) << ticks;
        EXPECT_EQ(many.FlightPhase, one.FlightPhase) << ticks;
    }
}

} // namespace
} // namespace fern::test
