#pragma once

#include <deque>
#include <functional>

namespace fern {

class Dialogs;

/// The point where a player's event enters the core. A failure ends the event's handlers and is
/// shown in the error box; nothing is thrown back into the window system's event loop.
class EventGate {
public:
    explicit EventGate(Dialogs& dialogs) : m_dialogs(dialogs) {}
    /// Runs `event` now, or, while the gate is held, keeps it for later: it runs when the handler
    /// that held the gate returns, or at runKept.
    void run(const std::function<void()>& event) const noexcept;
    /// Runs the events kept while the gate was held, unless it is held or a handler runs: for the
    /// event loop, after a hold outside any handler (a wait at start-up).
    void runKept() const noexcept;

    /// Keeps the events that arrive out of the forms while it lives.
    class Hold {
    public:
        explicit Hold(const EventGate& gate) : m_gate(gate) { ++m_gate.m_holds; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { --m_gate.m_holds; }

    private:
        const EventGate& m_gate;
    };
    /// For a wait inside a handler that lets the window paint: no other handler may run inside it.
    [[nodiscard]] Hold hold() const { return Hold(*this); }
    bool held() const { return m_holds > 0; }

private:
    void execute(const std::function<void()>& event) const noexcept;

    Dialogs& m_dialogs;
    // The gate is handed around as const, as running an event changes nothing of the gate that
    // its users see; these only follow the handlers in progress.
    mutable int m_running = 0;
    mutable int m_holds = 0;
    mutable std::deque<std::function<void()>> m_kept;
};

} // namespace fern
