#pragma once

// What a handler must leave consistent however it ends: said once, where the state is changed,
// instead of in a catch block that repeats the normal path and throws again.

#include <exception>
#include <utility>

namespace fern {

/// Runs `repair` when the scope is left, by a return or by a failure. The repair must not fail.
template <typename Repair>
class AtScopeExit {
public:
    explicit AtScopeExit(Repair repair) : m_repair(std::move(repair)) {}
    AtScopeExit(const AtScopeExit&) = delete;
    AtScopeExit& operator=(const AtScopeExit&) = delete;
    ~AtScopeExit() noexcept { m_repair(); }

private:
    Repair m_repair;
};

/// Runs `repair` only when the scope is left by a failure. The repair must not fail.
template <typename Repair>
class OnFailure {
public:
    explicit OnFailure(Repair repair) : m_repair(std::move(repair)) {}
    OnFailure(const OnFailure&) = delete;
    OnFailure& operator=(const OnFailure&) = delete;
    ~OnFailure() noexcept
    {
        if (std::uncaught_exceptions() > m_failures)
            m_repair();
    }

private:
    Repair m_repair;
    int m_failures = std::uncaught_exceptions();
};

} // namespace fern
