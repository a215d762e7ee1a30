#include "core/event_gate.h"

#include "core/error.h"
#include "platform/dialogs.h"

#include <exception>

namespace fern {

void EventGate::run(const std::function<void()>& event) const noexcept
{
    try {
        event();
        return;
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
}

} // namespace fern
