// Times the FluidSynth player: loading the soundfont, open() once it is loaded (target 50 ms), and
// with --play the processor time of playing a 20 s song on the sound card (target 5 % of a core).
//   midi_player [--play] [SONG.mid]   (without SONG a 20 s song of chords is made in /tmp)

#include "platform/native/fluid_midi_player.h"
#include "midi_writer.h"

#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// 96 ticks a quarter at 120 beats a minute: 40 three-note piano chords of half a second.
std::string chordSong()
{
    fern::tools::MidiTrack track;
    track.programChange(0, 0, 0);
    for (int i = 0; i < 40; ++i)
        for (int n : {0, 4, 7})
            track.note(96 * i, 96, 0, 48 + i % 12 + n, 100);
    const auto bytes = fern::tools::midiFile(96, {track});
    return {bytes.begin(), bytes.end()};
}

} // namespace

int main(int argc, char** argv)
{
    bool play = false;
    std::string song;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--play") == 0)
            play = true;
        else
            song = argv[i];
    if (song.empty()) {
        song = "/tmp/fern_bench_chords.mid";
        std::ofstream(song, std::ios::binary) << chordSong();
    }
    QCoreApplication app(argc, argv);
    try {
        auto start = Clock::now();
        fern::FluidMidiPlayer player({fern::standardSoundfonts(), play});
        player.setFileName(song);
        player.open();
        std::printf("soundfont load and first open: %.1f ms\n", msSince(start));
        for (int i = 0; i < 3; ++i) {
            // As between two songs: the sound card was let go when the last play ended.
            player.play();
            player.stop();
            start = Clock::now();
            player.open();
            std::printf("open after the load: %.1f ms\n", msSince(start));
        }
        if (!play)
            return 0;
        bool ended = false;
        player.onNotify = [&] { ended = true; app.quit(); };
        const double cpuBefore = cpuSeconds();
        start = Clock::now();
        player.play();
        QTimer::singleShot(30000, &app, &QCoreApplication::quit);
        app.exec();
        const double wall = msSince(start) / 1000;
        std::printf("played %.1f s (%s): %.2f %% of one core\n", wall, ended ? "to its end" : "cut",
                    100 * (cpuSeconds() - cpuBefore) / wall);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
