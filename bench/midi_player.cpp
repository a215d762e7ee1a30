// Times the FluidSynth player on the sound card (a PulseAudio null sink in bench/music.sh):
//   midi_player             open() of a song (target 50 ms), with the synthesizer not yet made ready
//   midi_player --play      the processor time of playing a 20 s song (target 5 % of a core), and
//                           of the three seconds after it ended (target 0 %: no thread awake)
//   midi_player --gap       a 2 s song played twice in a row, the second started by the first's
//                           end notice as the launcher does; bench/music.sh hears the gap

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

// 96 ticks a quarter at 120 beats a minute: `chords` three-note piano chords of half a second.
std::string chordSong(int chords)
{
    fern::tools::MidiTrack track;
    track.programChange(0, 0, 0);
    for (int i = 0; i < chords; ++i)
        for (int n : {0, 4, 7})
            track.note(96 * i, 96, 0, 48 + i % 12 + n, 100);
    const auto bytes = fern::tools::midiFile(96, {track});
    return {bytes.begin(), bytes.end()};
}

std::string written(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    QCoreApplication app(argc, argv);
    try {
        fern::FluidMidiPlayer player;
        player.onFailure = [&](const std::string& failure) {
            std::printf("failed: %s\n", failure.c_str());
            app.exit(1);
        };
        if (mode.empty()) {
            player.setFileName(written("/tmp/fern_bench_chords.mid", chordSong(40)));
            for (int i = 0; i < 4; ++i) {
                const auto start = Clock::now();
                player.open();
                std::printf("open: %.2f ms\n", msSince(start));
            }
            return 0;
        }
        if (mode == "--gap") {
            // Four chords: the last MIDI event is at 2.0 s.
            player.setFileName(written("/tmp/fern_bench_short.mid", chordSong(4)));
            int ended = 0;
            player.onNotify = [&] {
                if (++ended == 1) {
                    player.open();
                    player.play();
                } else {
                    // The second song's end, after a moment of silence for the recording.
                    QTimer::singleShot(500, &app, &QCoreApplication::quit);
                }
            };
            player.prepare();
            player.open();
            player.play();
            QTimer::singleShot(20000, &app, [&] { app.exit(1); });
            return app.exec();
        }
        player.setFileName(written("/tmp/fern_bench_chords.mid", chordSong(40)));
        bool ended = false;
        player.onNotify = [&] { ended = true; app.quit(); };
        player.prepare();
        player.open();
        double cpuBefore = cpuSeconds();
        auto start = Clock::now();
        player.play();
        QTimer::singleShot(30000, &app, &QCoreApplication::quit);
        app.exec();
        double wall = msSince(start) / 1000;
        std::printf("played %.1f s (%s), load included: %.2f %% of one core\n", wall,
                    ended ? "to its end" : "cut", 100 * (cpuSeconds() - cpuBefore) / wall);
        cpuBefore = cpuSeconds();
        start = Clock::now();
        QTimer::singleShot(3000, &app, &QCoreApplication::quit);
        app.exec();
        wall = msSince(start) / 1000;
        std::printf("stopped for %.1f s: %.3f %% of one core\n", wall, 100 * (cpuSeconds() - cpuBefore) / wall);
    } catch (const std::exception& e) {
        std::printf("failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
