#pragma once

#include <functional>

namespace fern {

class Dialogs;

/// The point where a player's event enters the core. A failure ends the event's handlers and is
/// shown in the error box; nothing is thrown back into the window system's event loop.
class EventGate {
public:
    explicit EventGate(Dialogs& dialogs) : m_dialogs(dialogs) {}
    void run(const std::function<void()>& event) const noexcept;

private:
    Dialogs& m_dialogs;
};

} // namespace fern
