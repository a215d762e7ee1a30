#pragma once

#include "platform/process_launcher.h"

#include <string>
#include <vector>

namespace fern {

/// A game launched lately, as the "&Games" menu offers it.
struct RecentGame {
    std::string path; ///< the file system's bytes
    bool cartridge = true;
    bool operator==(const RecentGame&) const = default;
};

/// Keeps what was played. Calls return at once: the work happens off the window's thread.
class PlayRecorder {
public:
    virtual ~PlayRecorder() = default;
    /// The emulator process `pid` was started now with the player's `media` (paths, bytes).
    virtual void launched(int pid, std::vector<std::string> media) = 0;
    /// A process that `launched` named has ended; any other is ignored.
    virtual void ended(const Ended& ended) = 0;
};

} // namespace fern
