#pragma once

#include "platform/midi_player.h"

namespace fern {

/// A player without a device: nothing is ever open.
class NoMidiPlayer final : public MidiPlayer {
public:
    void setFileName(const std::string& path) override { m_fileName = path; }
    const std::string& fileName() const override { return m_fileName; }
    void setAutomaticDeviceType() override {}
    void open() override;
    void play() override {}
    void stop() override;
    bool isOpen() const override { return false; }
    Mode mode() const override { return NotReady; }

private:
    std::string m_fileName;
};

} // namespace fern
