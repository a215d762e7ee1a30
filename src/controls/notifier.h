#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fern {

/// A list of listeners that a control model calls after its state changed. Views subscribe to
/// follow the model; the core itself never listens, it calls handlers directly.
class Notifier {
public:
    using Listener = std::function<void()>;

    /// Ends the subscription when destroyed, so a view that dies before its model leaves nothing
    /// dangling behind.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept;
        Subscription& operator=(Subscription&&) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription();

    private:
        friend class Notifier;
        struct Slot;
        Subscription(std::weak_ptr<std::vector<Slot>> listeners, int id) : m_slots(std::move(listeners)), m_id(id) {}
        void reset();
        std::weak_ptr<std::vector<Slot>> m_slots;
        int m_id = -1;
    };

    Notifier();
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    /// Calls `listener` after every later change until the subscription ends.
    [[nodiscard]] Subscription subscribe(Listener listener);
    /// Tells every listener; listeners may subscribe or unsubscribe while being told.
    void notify() const;

private:
    std::shared_ptr<std::vector<Subscription::Slot>> m_slots;
    int m_nextId = 0;
};

struct Notifier::Subscription::Slot {
    int id;
    std::shared_ptr<Listener> listener;
};

} // namespace fern
