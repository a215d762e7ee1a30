#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace fern {

class Dialogs;

/// What every copy of one gate shares: the error box, and the handlers in progress.
struct EventGateState {
    explicit EventGateState(Dialogs& dialogs) : dialogs(dialogs) {}
    struct Kept {
        std::function<void()> event;
        std::function<void()> repair;
    };
    Dialogs& dialogs;
    int running = 0;
    int holds = 0;
    std::deque<Kept> kept;
};

/// The point where a player's event enters the core. A failure ends the event's handlers and is
/// shown in the error box; nothing is thrown back into the window system's event loop.
class EventGate {
public:
    explicit EventGate(Dialogs& dialogs) : m_state(std::make_shared<State>(dialogs)) {}
    /// Runs `event` now, or, while the gate is held, keeps it for later: it runs when the handler
    /// that held the gate returns, or at runKept.
    void run(const std::function<void()>& event) const noexcept;
    /// Runs the events kept while the gate was held, unless it is held or a handler runs: for the
    /// event loop, after a hold outside any handler (a wait at start-up).
    void runKept() const noexcept;

    /// Keeps the events that arrive out of the forms while it lives.
    class Hold {
    public:
        explicit Hold(const EventGate& gate) : m_state(gate.m_state) { ++m_state->holds; }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { --m_state->holds; }

    private:
        std::shared_ptr<EventGateState> m_state;
    };
    /// For a wait inside a handler that lets the window paint: no other handler may run inside it.
    [[nodiscard]] Hold hold() const { return Hold(*this); }
    bool held() const { return m_state->holds > 0; }

    /// The same gate (one hold, one queue of kept events), and after a failure `repair` runs
    /// before the error is shown: it puts back what must follow the controls whatever the failed
    /// handlers left undone. It must not fail.
    EventGate repairingWith(std::function<void()> repair) const
    {
        EventGate gate(*this);
        gate.m_repair = std::move(repair);
        return gate;
    }

private:
    using State = EventGateState;
    void execute(const std::function<void()>& event, const std::function<void()>& repair) const noexcept;
    void failed(const char* text, const std::string& details, const std::function<void()>& repair) const noexcept;

    std::shared_ptr<State> m_state;
    std::function<void()> m_repair;
};

} // namespace fern
