#include "core/event_gate.h"

#include "core/error.h"
#include "platform/dialogs.h"

#include <exception>

namespace fern {

void EventGate::run(const std::function<void()>& event) const noexcept
{
    if (m_state->holds > 0) {
        try {
            m_state->kept.push_back({event, m_repair});
        } catch (...) {
            // No memory to keep it: the event is lost, the handler that holds the gate goes on.
        }
        return;
    }
    execute(event, m_repair);
    runKept();
}

void EventGate::execute(const std::function<void()>& event, const std::function<void()>& repair) const noexcept
{
    ++m_state->running;
    try {
        event();
    } catch (const std::exception& e) {
        failed(e.what(), detailsOf(e), repair);
    } catch (...) {
        failed("Unknown error", {}, repair);
    }
    --m_state->running;
}

void EventGate::runKept() const noexcept
{
    while (m_state->holds == 0 && m_state->running == 0 && !m_state->kept.empty()) {
        const State::Kept kept = std::move(m_state->kept.front());
        m_state->kept.pop_front();
        execute(kept.event, kept.repair);
    }
}

void EventGate::failed(const char* text, const std::string& details, const std::function<void()>& repair) const noexcept
{
    // Repaired first, so that what the error box covers already shows the controls' state.
    if (repair) {
        try {
            repair();
        } catch (...) {
            // A repair that fails leaves things as the error left them; the error is still told.
        }
    }
    try {
        m_state->dialogs.error(text, details);
    } catch (...) {
        // The error box itself failed; there is nobody left to tell.
    }
}

} // namespace fern
