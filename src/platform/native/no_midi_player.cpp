#include "platform/native/no_midi_player.h"

#include "core/error.h"

namespace fern {

void NoMidiPlayer::open(const std::string& path)
{
    throw Error("No MIDI device to play " + path);
}

void NoMidiPlayer::stop()
{
    throw Error("No MCI device open");
}

} // namespace fern
