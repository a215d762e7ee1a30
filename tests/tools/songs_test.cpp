/*
 * Tests the MIDI tools: variableLength against hand-worked encodings, and every composed song
 * through SmfReader, which parses a Standard MIDI File as a player would. SmfReader::seconds
 * checks the header and walks each track with readTrack, which notes tempo changes into a map
 * shared by all tracks. It then hands the latest tick to toSeconds. The songs must also differ
 * from one another and come out byte for byte alike when composed twice.
 */
#include "midi_writer.h"
#include "song_composer.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace fern::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(VariableLengthQuantity, SevenBitsAByteMostSignificantFirst)
{
    // 0x80 needs eight bits, so it splits into a high group of 1, sent with the continuation bit
    // as 0x81, and a low group of 0, sent as 0x00.
    const struct {
        std::uint32_t value;
        Bytes encoded;
    } cases[] = {
        {0x00000000, {0x00}},
        {0x00000040, {0x40}},
        {0x0000007F, {0x7F}},
        {0x00000080, {0x81, 0x00}},
        {0x00002000, {0xC0, 0x00}},
        {0x00003FFF, {0xFF, 0x7F}},
        {0x00004000, {0x81, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(variableLength(c.value), c.encoded) << std::hex << c.value;
}

// Reads a Standard MIDI File as a player would; on any fault says what was wrong.
class SmfReader
{
public:
    explicit SmfReader(const Bytes& file) : m_file(file) {}

    /// The song's length in seconds, or nothing with `error()` set.
    std::optional<double> seconds()
    {
        if (text(0, 4) != "MThd" || number(4, 4) != 6)
            return fail("no MThd header of length 6");
        const auto format = number(8, 2);
        const auto tracks = number(10, 2);
        const auto division = number(12, 2);
        // Only formats 0 and 1 are accepted. A division with its top bit set, which the standard
        // uses for SMPTE timing, is refused.
        if (format > 1 || tracks == 0 || division == 0 || division & 0x8000)
            return fail("bad format, track count or division");
        std::size_t at = 14;
        std::uint32_t lastTick = 0;
        for (std::uint32_t track = 0; track < tracks; ++track) {
            if (text(at, 4) != "MTrk")
                return fail("track " + std::to_string(track) + " has no MTrk");
            // A chunk's length leaves out its own 8-byte type and length header.
            const std::size_t end = at + 8 + number(at + 4, 4);
            if (end > m_file.size())
                return fail("track " + std::to_string(track) + " runs past the file");
            const auto ticks = readTrack(at + 8, end);
            if (!ticks)
                return fail("track " + std::to_string(track) + ": " + m_error);
            lastTick = std::max(lastTick, *ticks);
            at = end;
        }
        if (at != m_file.size())
            return fail("bytes after the last track");
        return toSeconds(lastTick, division);
    }
    const std::string& error() const { return m_error; }

private:
    // std::nullopt converts to any optional, so both seconds and readTrack can return fail's
    // result.
    std::nullopt_t fail(std::string why)
    {
        m_error = std::move(why);
        return std::nullopt;
    }
    std::string text(std::size_t at, std::size_t n) const
    {
        return at + n <= m_file.size() ? std::string(m_file.begin() + at, m_file.begin() + at + n) : "";
    }
    std::uint32_t number(std::size_t at, std::size_t n) const
    {
        std::uint32_t value = 0;
        // Bytes past the end of the file are left out, so a header cut short reads as a smaller
        // number and fails the checks in seconds.
        for (std::size_t i = 0; i < n && at + i < m_file.size(); ++i)
            value = value << 8 | m_file[at + i];
        return value;
    }
    std::optional<std::uint32_t> quantity(std::size_t& at, std::size_t end) const
    {
        std::uint32_t value = 0;
        // Advances `at` past the quantity. Four bytes hold at most 28 bits, so reaching the
        // track's end, or a fourth byte still flagged to continue, gives nothing.
        for (int i = 0; i < 4 && at < end; ++i) {
            const auto byte = m_file[at++];
            value = value << 7 | (byte & 0x7F);
            if (!(byte & 0x80))
                return value;
        }
        return std::nullopt;
    }
    // The track's last tick, with its tempo changes noted; it must end exactly with end-of-track.
    std::optional<std::uint32_t> readTrack(std::size_t at, std::size_t end)
    {
        std::uint32_t tick = 0;
        std::uint8_t running = 0;
        while (at < end) {
            const auto delta = quantity(at, end);
            if (!delta || at >= end)
                return fail("a cut delta time");
            tick += *delta;
            std::uint8_t status = m_file[at];
            // A data byte in the status position reuses the last channel status (running status)
            // and is not skipped.
            if (status & 0x80)
                ++at;
            else if (running)
                status = running;
            else
                return fail("data byte without a status");
            if (status == 0xFF) {
                const auto type = at < end ? m_file[at++] : 0;
                const auto length = quantity(at, end);
                if (!length || at + *length > end)
                    return fail("a cut meta event");
                // A tempo is microseconds per quarter note in three bytes. It is keyed by the tick
                // counted from this track's start, and every track writes into the one map.
                if (type == 0x51 && *length == 3)
                    m_tempos[tick] = number(at, 3);
                at += *length;
                if (type == 0x2F)
                    return at == end ? std::optional(tick) : fail("events after end-of-track");
            } else if (status == 0xF0 || status == 0xF7) {
                const auto length = quantity(at, end);
                if (!length)
                    return fail("a cut system exclusive event");
                at += *length;
            } else {
                running = status;
                // Program change (Cn) and channel pressure (Dn) carry one data byte; the other
                // channel messages carry two.
                at += (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            }
        }
        return fail("no end-of-track");
    }
    // Take division 480, a tempo of 250000 at tick 480, and lastTick 960. The first 480 ticks at
    // the default tempo take 0.5 s and the other 480 take 0.25 s, giving 0.75 s.
    double toSeconds(std::uint32_t lastTick, std::uint32_t division) const
    {
        double seconds = 0;
        std::uint32_t tick = 0;
        std::uint32_t tempo = 500000; // 120 BPM until told otherwise
        for (const auto& [at, next] : m_tempos) {
            // A tempo change at or after the last tick has no time left to act.
            if (at >= lastTick)
                break;
            seconds += double(at - tick) * tempo / division / 1e6;
            tick = at;
            tempo = next;
        }
        return seconds + double(lastTick - tick) * tempo / division / 1e6;
    }

    const Bytes& m_file;
    std::map<std::uint32_t, std::uint32_t> m_tempos;
    std::string m_error;
};

TEST(Songs, EachIsAStandardMidiFileOfTwentyToNinetySeconds)
{
    for (int number = 1; number <= songCount; ++number) {
        const Bytes song = composeSong(number);
        SmfReader reader(song);
        const auto seconds = reader.seconds();
        ASSERT_TRUE(seconds) << "song " << number << ": " << reader.error();
        EXPECT_GE(*seconds, 20.0) << "song " << number;
        EXPECT_LE(*seconds, 90.0) << "song " << number;
    }
}

TEST(Songs, AreAllDistinctAndTheSameOnEveryRun)
{
    std::set<Bytes> songs;
    for (int number = 1; number <= songCount; ++number) {
        const Bytes song = composeSong(number);
        // Composing a song twice must give equal bytes, and a repeat of an earlier song makes the
        // set insert fail.
        EXPECT_EQ(song, composeSong(number)) << "song " << number;
        EXPECT_TRUE(songs.insert(song).second) << "song " << number << " repeats an earlier one";
    }
}

} // namespace
} // namespace fern::tools
