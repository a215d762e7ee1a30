/*
 * Builds Standard MIDI File bytes. Each MidiTrack gathers ready-encoded events at absolute ticks,
 * each with a sort order. chunk() copies and sorts them, turns the gaps between them into
 * variable-length delta times and closes the track with an end-of-track event. midiFile() writes
 * the "MThd" header and then one chunk per track, all ending at the same requested tick.
 */
#include "midi_writer.h"

#include <algorithm>
#include <stdexcept>

namespace fern::tools {

namespace {

// Emits the low `bytes` bytes of `value`, most significant first: 6 in four bytes gives 00 00 00
// 06.
void appendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint8_t status(int kind, int channel)
{
    // The channel is masked to 0..15, so 0x90 on channel 9 gives 0x99 and channel 16 wraps to 0.
    return static_cast<std::uint8_t>(kind | (channel & 0x0F));
}

std::uint8_t data7(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 127));
}

} // namespace

std::vector<std::uint8_t> variableLength(std::uint32_t value)
{
    if (value > 0x0FFFFFFF)
        throw std::out_of_range("a variable-length quantity holds at most 28 bits");
    // The last byte holds the low seven bits with its top bit clear. Higher groups are pushed in
    // front with 0x80 set: 200 gives 0x48, then 200 >> 7 = 1 becomes 0x81, so the result is 81 48.
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(value & 0x7F)};
    while (value >>= 7)
        out.insert(out.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    return out;
}

void MidiTrack::meta(std::uint32_t tick, std::uint8_t type, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> bytes{0xFF, type};
    const auto length = variableLength(static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), length.begin(), length.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    m_events.push_back({tick, 0, std::move(bytes)});
}

void MidiTrack::tempo(std::uint32_t tick, std::uint32_t microsecondsPerQuarter)
{
    std::vector<std::uint8_t> data;
    appendBigEndian(data, microsecondsPerQuarter & 0xFFFFFF, 3);
    meta(tick, 0x51, data);
}

void MidiTrack::programChange(std::uint32_t tick, int channel, int program)
{
    m_events.push_back({tick, 0, {status(0xC0, channel), data7(program)}});
}

void MidiTrack::note(std::uint32_t start, std::uint32_t length, int channel, int key, int velocity)
{
    // A note-on of velocity 0 would act as a note-off, so velocity is raised to at least 1. Order
    // 2 places it after a note-off of the same tick (order 1), so a note ending there is released
    // before a repeat of the same key starts.
    m_events.push_back({start, 2, {status(0x90, channel), data7(key), data7(std::max(velocity, 1))}});
    m_events.push_back({start + length, 1, {status(0x80, channel), data7(key), 0x40}});
}

std::vector<std::uint8_t> MidiTrack::chunk(std::uint32_t endTick) const
{
    // Sorting a copy keeps chunk() const, and repeated calls give the same bytes.
    auto events = m_events;
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    auto append = [&](std::uint32_t tick, const std::vector<std::uint8_t>& bytes) {
        // Events are sorted by tick, so `tick - now` never wraps below zero.
        const auto delta = variableLength(tick - now);
        body.insert(body.end(), delta.begin(), delta.end());
        body.insert(body.end(), bytes.begin(), bytes.end());
        now = tick;
    };
    for (const Event& event : events)
        append(event.tick, event.bytes);
    // Taking the max keeps the end-of-track event from landing before the last event, which would
    // make its delta wrap.
    append(std::max(endTick, now), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> out{'M', 'T', 'r', 'k'};
    appendBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> midiFile(std::uint16_t ticksPerQuarter, const std::vector<MidiTrack>& tracks,
                                   std::uint32_t endTick)
{
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    appendBigEndian(out, 6, 4);
    // The format field is 0 for a single track and 1 for several.
    appendBigEndian(out, tracks.size() == 1 ? 0 : 1, 2);
    appendBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    // With the top bit clear, this field counts ticks per quarter note rather than a SMPTE frame
    // rate.
    appendBigEndian(out, ticksPerQuarter & 0x7FFF, 2);
    for (const MidiTrack& track : tracks) {
        const auto chunk = track.chunk(endTick);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

} // namespace fern::tools
