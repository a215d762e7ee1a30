/*
 * Open and stop always throw an Error: there is no device.
 */
#include "platform/native/no_midi_player.h"

#include "core/error.h"

namespace fern {

void NoMidiPlayer::open()
{
    throw Error("No MIDI device to play " + m_fileName);
}

void NoMidiPlayer::stop()
{
    throw Error("No MCI device open");
}

} // namespace fern
