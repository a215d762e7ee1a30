#pragma once

#include <cstdint>
#include <vector>

namespace fern::tools {

/// The variable-length quantity of `value` (at most 0x0FFFFFFF, else std::out_of_range): seven bits
/// a byte, most significant first, every byte but the last with its top bit set.
std::vector<std::uint8_t> variableLength(std::uint32_t value);

/// One track of a Standard MIDI File. Events are given at absolute ticks in any order; the chunk
/// lists them by time (at one tick: meta events and program changes, then note-offs, then note-ons).
class MidiTrack
{
public:
    /// A meta event of `type` with `data` (tempo, time signature, track name, ...).
    void meta(std::uint32_t tick, std::uint8_t type, const std::vector<std::uint8_t>& data);
    /// The tempo meta event: `microsecondsPerQuarter` (24 bits) from `tick` on.
    void tempo(std::uint32_t tick, std::uint32_t microsecondsPerQuarter);
    /// Selects General MIDI instrument `program` (0..127) on `channel` (0..15).
    void programChange(std::uint32_t tick, int channel, int program);
    /// A note `key` sounding on `channel` from `start` for `length` ticks at `velocity` (1..127).
    void note(std::uint32_t start, std::uint32_t length, int channel, int key, int velocity);
    /// The "MTrk" chunk: its big-endian length, the events with delta times and the end-of-track
    /// meta event at `endTick` or after the last event, whichever is later.
    std::vector<std::uint8_t> chunk(std::uint32_t endTick = 0) const;

private:
    struct Event {
        std::uint32_t tick;
        int order; // sorts events of one tick: setup first, then releases, then new notes
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Event> m_events;
};

/// A Standard MIDI File of `tracks` with `ticksPerQuarter`: format 0 for one track, else format 1.
/// Every track ends at `endTick` or at its last event, whichever is later.
std::vector<std::uint8_t> midiFile(std::uint16_t ticksPerQuarter, const std::vector<MidiTrack>& tracks,
                                   std::uint32_t endTick = 0);

} // namespace fern::tools
