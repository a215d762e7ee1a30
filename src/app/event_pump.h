#pragma once

#include "controls/notifier.h"
#include "core/event_gate.h"

#include <QObject>

#include <functional>
#include <vector>

namespace fern {

class Timer;
class Window;

/// The one place where events that no widget raises enter the forms: the forms' timers and the
/// media player's completion notices. Like a player's own events they pass through the gate, so
/// a failure shows the error box and never reaches Qt's event loop.
class EventPump : public QObject {
public:
    explicit EventPump(const EventGate& gate) : m_gate(gate) {}

    /// Ticks `model` at its interval while it runs and `window` is shown, from now until the pump
    /// ends. What the timer would have done while the window was hidden is caught up in one go when
    /// it is shown again, so a hidden window costs no wake-ups.
    void drive(Timer& model, Window& window);
    /// A notice that may be given at any time: `handler` runs from the event loop, after whatever
    /// handler is running now has returned.
    std::function<void()> queued(std::function<void()> handler);
    /// The same for handlers made at the time of the notice: the returned function may be called
    /// from any thread and runs its handler on the event loop through the gate.
    std::function<void(std::function<void()>)> poster();
    /// For a handler that has to wait (the game table for another program): lets the windows
    /// paint for about `milliseconds` while no event enters the forms. The player's input waits in
    /// the window system's queue, notices run after the handler, and timer ticks are skipped, as
    /// a busy window would skip them.
    void paintOnly(int milliseconds);

private:
    const EventGate& m_gate;
    std::vector<Notifier::Subscription> m_subscriptions;
};

} // namespace fern
