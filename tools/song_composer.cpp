// Short chiptune-style pieces: a chord progression repeated in sections (A A B A ...), a melody
// walking the scale in steps with occasional leaps and landing on chord tones on the strong beats,
// a bass on the chord roots, a chord part held or arpeggiated, and a drum groove on channel 10.

#include "song_composer.h"

#include "midi_writer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace fern::tools {

namespace {

constexpr std::uint32_t quarter = 480;
constexpr std::uint32_t eighth = quarter / 2;
constexpr std::uint32_t sixteenth = quarter / 4;
constexpr std::uint32_t bar = 4 * quarter;

constexpr int melodyChannel = 0;
constexpr int chordChannel = 1;
constexpr int bassChannel = 2;
constexpr int drumChannel = 9;

// splitmix64: a tiny generator whose sequence is fixed everywhere, unlike std's distributions.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N> const T& pick(const std::array<T, N>& items)
    {
        return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }

private:
    std::uint64_t m_state;
};

using Scale = std::array<int, 7>;
constexpr Scale major{0, 2, 4, 5, 7, 9, 11};
constexpr Scale naturalMinor{0, 2, 3, 5, 7, 8, 10};
constexpr Scale dorian{0, 2, 3, 5, 7, 9, 10};

struct Progression {
    const Scale* scale;
    std::array<int, 4> degrees; // scale degree of each bar's chord root, 0 = tonic
};

// I-V-vi-IV, ii-V-I, i-VI-III-VII and a few kin; one chord a bar.
constexpr std::array<Progression, 6> progressions{{
    {&major, {0, 4, 5, 3}},
    {&major, {1, 4, 0, 0}},
    {&naturalMinor, {0, 5, 2, 6}},
    {&major, {0, 3, 4, 3}},
    {&naturalMinor, {0, 3, 6, 2}},
    {&dorian, {0, 3, 0, 4}},
}};

// Rhythms of one bar in eighths: -1 is a rest of one eighth, 0 ends a shorter bar.
constexpr std::array<std::array<int, 8>, 8> rhythms{{
    {2, 2, 2, 2},
    {1, 1, 2, 1, 1, 2},
    {3, 1, 2, 2},
    {2, 1, 1, 4},
    {4, 2, 2},
    {1, 1, 1, 1, 2, 2},
    {2, -1, 1, 1, 1, 2},
    {3, 3, 2},
}};

// Sixteen sixteenths a bar: k kick, s snare, h closed hat, o open hat.
constexpr std::array<std::string_view, 5> grooves{
    "k.h.s.h.k.h.s.h.",
    "k.hhs.h.k.kks.hh",
    "k.h.s.hkk.h.s.ho",
    "k..hs.h.k.hks.h.",
    "khhhshhhkhhhshhh",
};

constexpr std::array<int, 8> leads{80, 81, 73, 11, 9, 13, 71, 82};
constexpr std::array<int, 7> chordVoices{0, 4, 48, 88, 89, 46, 80};
constexpr std::array<int, 5> basses{38, 39, 33, 34, 32};

// Which phrase each section of the form plays; the form repeats after eight sections.
constexpr std::array<int, 8> form{0, 0, 1, 0, 2, 2, 1, 0};

struct Song {
    Random random;
    const Progression* progression;
    int tonic; // MIDI key of the melody's scale degree 0
};

// The MIDI key of scale step `step` (may be negative or beyond an octave) above `tonic`.
int keyOf(const Song& song, int step)
{
    const int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    const int inScale = step - 7 * octave;
    return song.tonic + 12 * octave + (*song.progression->scale)[static_cast<std::size_t>(inScale)];
}

// The bass key of scale step `step`: the lowest octave at or above MIDI key 36.
int bassKey(const Song& song, int step)
{
    int key = keyOf(song, step);
    while (key >= 48)
        key -= 12;
    return key;
}

bool isChordTone(int step, int root)
{
    const int offset = ((step - root) % 7 + 7) % 7;
    return offset == 0 || offset == 2 || offset == 4;
}

int nearestChordTone(int step, int root)
{
    for (int distance = 0; distance < 4; ++distance) {
        if (isChordTone(step - distance, root))
            return step - distance;
        if (isChordTone(step + distance, root))
            return step + distance;
    }
    return step;
}

struct Note {
    std::uint32_t start; // within the phrase
    std::uint32_t length;
    int step;
};

// Four bars of melody over the progression: mostly steps, now and then a leap, chord tones on
// the first beat of each bar, and a long chord tone to close.
std::vector<Note> makePhrase(Song& song)
{
    std::vector<Note> notes;
    int step = song.random.between(2, 6);
    for (std::size_t barIndex = 0; barIndex < 4; ++barIndex) {
        const int root = song.progression->degrees[barIndex];
        const auto& rhythm = barIndex == 3 && song.random.chance(60) ? rhythms[4] : song.random.pick(rhythms);
        std::uint32_t at = static_cast<std::uint32_t>(barIndex) * bar;
        bool first = true;
        for (int eighths : rhythm) {
            if (eighths == 0)
                break;
            if (eighths < 0) {
                at += eighth;
                continue;
            }
            const int move = song.random.chance(15) ? song.random.pick(std::array{-4, -3, 3, 4})
                                                    : song.random.pick(std::array{-2, -1, -1, 0, 1, 1, 2});
            step = std::clamp(step + move, -2, 10);
            if (first)
                step = nearestChordTone(step, root);
            notes.push_back({at, static_cast<std::uint32_t>(eighths) * eighth, step});
            at += static_cast<std::uint32_t>(eighths) * eighth;
            first = false;
        }
    }
    // Close on a tone of the last chord, held to the end of the phrase.
    Note& last = notes.back();
    last.step = nearestChordTone(last.step, song.progression->degrees[3]);
    last.length = 4 * bar - last.start;
    return notes;
}

void addMelody(Song& song, MidiTrack& track, const std::vector<std::vector<Note>>& phrases, int sections)
{
    for (int section = 0; section < sections; ++section) {
        const auto& phrase = phrases[static_cast<std::size_t>(form[static_cast<std::size_t>(section % 8)])];
        const std::uint32_t offset = static_cast<std::uint32_t>(section) * 4 * bar;
        for (const Note& note : phrase) {
            const bool strong = note.start % quarter == 0 && (note.start / quarter) % 2 == 0;
            const int velocity = (strong ? 96 : 82) + song.random.between(-4, 4);
            // A little gap keeps repeated notes apart, as a chip's envelope would.
            const std::uint32_t gap = note.length > sixteenth ? sixteenth / 2 : 0;
            track.note(offset + note.start, note.length - gap, melodyChannel, keyOf(song, note.step), velocity);
        }
    }
}

void addChords(Song& song, MidiTrack& track, std::uint32_t bars)
{
    const bool arpeggio = song.random.chance(50);
    for (std::uint32_t b = 0; b < bars; ++b) {
        const int root = song.progression->degrees[b % 4] - 7;
        const std::array<int, 3> tones{keyOf(song, root), keyOf(song, root + 2), keyOf(song, root + 4)};
        if (arpeggio) {
            // Up and down the chord in sixteenths, an octave higher in each second half beat.
            constexpr std::array<std::size_t, 4> order{0, 1, 2, 1};
            for (std::uint32_t i = 0; i < 16; ++i) {
                const int key = tones[order[i % 4]] + (i % 8 >= 4 ? 12 : 0);
                track.note(b * bar + i * sixteenth, sixteenth, chordChannel, key, 52);
            }
        } else {
            for (int key : tones)
                track.note(b * bar, bar - sixteenth, chordChannel, key, 56);
        }
    }
}

void addBass(Song& song, MidiTrack& track, std::uint32_t bars)
{
    const int style = song.random.below(3);
    for (std::uint32_t b = 0; b < bars; ++b) {
        const int root = song.progression->degrees[b % 4];
        const int low = bassKey(song, root);
        const std::uint32_t at = b * bar;
        if (style == 0) { // root and fifth on the half notes
            const int fifth = low + keyOf(song, root + 4) - keyOf(song, root);
            track.note(at, 2 * quarter - 30, bassChannel, low, 90);
            track.note(at + 2 * quarter, 2 * quarter - 30, bassChannel, fifth, 84);
        } else if (style == 1) { // chiptune octave pulse in eighths
            for (std::uint32_t i = 0; i < 8; ++i)
                track.note(at + i * eighth, eighth - 20, bassChannel, low + (i % 2 ? 12 : 0), i % 2 ? 76 : 92);
        } else { // root on every beat
            for (std::uint32_t i = 0; i < 4; ++i)
                track.note(at + i * quarter, quarter - 40, bassChannel, low, i == 0 ? 94 : 82);
        }
    }
}

void addDrums(Song& song, MidiTrack& track, std::uint32_t bars)
{
    const std::string_view groove = song.random.pick(grooves);
    for (std::uint32_t b = 0; b < bars; ++b) {
        if (b % 4 == 0)
            track.note(b * bar, quarter, drumChannel, 49, 90); // a crash opens every section
        for (std::uint32_t i = 0; i < 16; ++i) {
            const std::uint32_t at = b * bar + i * sixteenth;
            switch (groove[i]) {
            case 'k': track.note(at, sixteenth, drumChannel, 36, 100); break;
            case 's': track.note(at, sixteenth, drumChannel, 38, 92); break;
            case 'h': track.note(at, sixteenth, drumChannel, 42, i % 4 == 0 ? 70 : 56); break;
            case 'o': track.note(at, sixteenth, drumChannel, 46, 66); break;
            default: break;
            }
        }
    }
}

// The last bar: the tonic chord held, with the melody and bass on the tonic.
void addEnding(Song& song, std::array<MidiTrack, 5>& tracks, std::uint32_t at)
{
    tracks[1].note(at, bar, melodyChannel, keyOf(song, 7), 92);
    for (int step : {-7, -5, -3})
        tracks[2].note(at, bar, chordChannel, keyOf(song, step), 56);
    tracks[3].note(at, bar, bassChannel, bassKey(song, 0), 92);
    tracks[4].note(at, quarter, drumChannel, 36, 100);
    tracks[4].note(at, quarter, drumChannel, 49, 96);
}

} // namespace

std::vector<std::uint8_t> composeSong(int number)
{
    Song song{Random(0x5EED0000u + static_cast<std::uint64_t>(number) * 7919u), nullptr, 0};
    // Songs 1..72 run through every progression in turn, so each gets its share.
    song.progression = &progressions[static_cast<std::size_t>((number - 1) % 6)];
    const int key = song.random.below(12);
    song.tonic = (key <= 5 ? 60 : 48) + key;
    const int bpm = song.random.between(90, 150);
    const int seconds = song.random.between(34, 50);
    const int sections = std::max(3, (seconds * bpm / 240 + 2) / 4);
    const std::uint32_t bars = static_cast<std::uint32_t>(sections) * 4;

    std::array<MidiTrack, 5> tracks;
    tracks[0].meta(0, 0x58, {4, 2, 24, 8}); // 4/4
    tracks[0].tempo(0, static_cast<std::uint32_t>(60'000'000 / bpm));
    tracks[1].programChange(0, melodyChannel, song.random.pick(leads));
    tracks[2].programChange(0, chordChannel, song.random.pick(chordVoices));
    tracks[3].programChange(0, bassChannel, song.random.pick(basses));

    std::vector<std::vector<Note>> phrases;
    for (int i = 0; i < 3; ++i)
        phrases.push_back(makePhrase(song));
    addMelody(song, tracks[1], phrases, sections);
    addChords(song, tracks[2], bars);
    addBass(song, tracks[3], bars);
    addDrums(song, tracks[4], bars);
    addEnding(song, tracks, bars * bar);

    return midiFile(quarter, {tracks.begin(), tracks.end()}, (bars + 1) * bar);
}

} // namespace fern::tools
