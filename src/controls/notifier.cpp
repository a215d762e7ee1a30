#include "controls/notifier.h"

#include <algorithm>

namespace fern {

Notifier::Notifier() : m_slots(std::make_shared<std::vector<Subscription::Slot>>()) {}

Notifier::Subscription Notifier::subscribe(Listener listener)
{
    const int id = m_nextId++;
    m_slots->push_back({id, std::make_shared<Listener>(std::move(listener))});
    return Subscription(m_slots, id);
}

void Notifier::notify() const
{
    // A copy, because a listener may add or drop subscriptions while it runs.
    const auto slots = *m_slots;
    for (const auto& slot : slots)
        (*slot.listener)();
}

Notifier::Subscription::Subscription(Subscription&& other) noexcept
    : m_slots(std::move(other.m_slots)), m_id(other.m_id)
{
    other.m_id = -1;
}

Notifier::Subscription& Notifier::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        reset();
        m_slots = std::move(other.m_slots);
        m_id = other.m_id;
        other.m_id = -1;
    }
    return *this;
}

Notifier::Subscription::~Subscription() { reset(); }

void Notifier::Subscription::reset()
{
    if (auto slots = m_slots.lock())
        std::erase_if(*slots, [this](const Slot& s) { return s.id == m_id; });
    m_slots.reset();
    m_id = -1;
}

} // namespace fern
