#include "core/event_gate.h"

#include "core/error.h"
#include "platform/dialogs.h"

#include <exception>

namespace fern {

void EventGate::run(const std::function<void()>& event) const noexcept
{
    if (m_holds > 0) {
        try {
            m_kept.push_back(event);
        } catch (...) {
            // No memory to keep it: the event is lost, the handler that holds the gate goes on.
        }
        return;
    }
    execute(event);
    runKept();
}

void EventGate::execute(const std::function<void()>& event) const noexcept
{
    ++m_running;
    try {
        event();
    } catch (const std::exception& e) {
        try {
            m_dialogs.error(e.what());
        } catch (...) {
            // The error box itself failed; there is nobody left to tell.
        }
    } catch (...) {
        try {
            m_dialogs.error("Unknown error");
        } catch (...) {
        }
    }
    --m_running;
}

void EventGate::runKept() const noexcept
{
    while (m_holds == 0 && m_running == 0 && !m_kept.empty()) {
        const std::function<void()> event = std::move(m_kept.front());
        m_kept.pop_front();
        execute(event);
    }
}

} // namespace fern
