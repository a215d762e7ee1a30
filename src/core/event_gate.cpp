#include "core/event_gate.h"

#include "core/error.h"
#include "platform/dialogs.h"

#include <exception>

namespace fern {

void EventGate::run(const std::function<void()>& event) const noexcept
{
    try {
        event();
    } catch (const std::exception& e) {
        failed(e.what(), detailsOf(e));
    } catch (...) {
        failed("Unknown error", {});
    }
}

void EventGate::failed(const char* text, const std::string& details) const noexcept
{
    // Repaired first, so that what the error box covers already shows the controls' state.
    if (m_repair) {
        try {
            m_repair();
        } catch (...) {
            // A repair that fails leaves things as the error left them; the error is still told.
        }
    }
    try {
        m_dialogs.error(text, details);
    } catch (...) {
        // The error box itself failed; there is nobody left to tell.
    }
}

} // namespace fern
