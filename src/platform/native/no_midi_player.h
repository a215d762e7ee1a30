#pragma once

#include "platform/midi_player.h"

namespace fern {

/// A player without a device: nothing is ever open.
class NoMidiPlayer final : public MidiPlayer {
public:
    void open(const std::string& path) override;
    void play() override {}
    void stop() override;
    bool isOpen() const override { return false; }
    Mode mode() const override { return NotReady; }
};

} // namespace fern
