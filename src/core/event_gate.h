#pragma once

#include <functional>
#include <string>

namespace fern {

class Dialogs;

/// The point where a player's event enters the core. A failure ends the event's handlers and is
/// shown in the error box; nothing is thrown back into the window system's event loop.
class EventGate {
public:
    explicit EventGate(Dialogs& dialogs) : m_dialogs(dialogs) {}
    void run(const std::function<void()>& event) const noexcept;

    /// The same gate, and after a failure `repair` runs before the error is shown: it puts back
    /// what must follow the controls whatever the failed handlers left undone. It must not fail.
    EventGate repairingWith(std::function<void()> repair) const
    {
        EventGate gate(m_dialogs);
        gate.m_repair = std::move(repair);
        return gate;
    }

private:
    void failed(const char* text, const std::string& details) const noexcept;

    Dialogs& m_dialogs;
    std::function<void()> m_repair;
};

} // namespace fern
