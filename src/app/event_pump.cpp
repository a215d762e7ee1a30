#include "app/event_pump.h"

#include "controls/controls.h"

#include <algorithm>
#include <memory>

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace fern {

void EventPump::drive(Timer& model, Window& window)
{
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, &model] { m_gate.run([&model] { model.tick(); }); });
    // Since when the timer has been held back; invalid while it runs.
    auto hidden = std::make_shared<QElapsedTimer>();
    const auto follow = [this, timer, hidden, &model, &window] {
        const bool run = model.running() && window.visible();
        if (run && !timer->isActive()) {
            if (hidden->isValid()) {
                const long long missed = hidden->elapsed() / std::max(1, model.interval());
                hidden->invalidate();
                m_gate.run([&model, missed] { model.catchUp(missed); });
            }
            timer->start(model.interval());
        } else if (!run && timer->isActive()) {
            timer->stop();
            hidden->start();
        } else if (!run && !hidden->isValid()) {
            hidden->start();
        }
    };
    follow();
    m_subscriptions.push_back(model.observe(follow));
    m_subscriptions.push_back(window.observe(follow));
}

std::function<void()> EventPump::queued(std::function<void()> handler)
{
    return [pump = QPointer<EventPump>(this), handler = std::move(handler)] {
        if (!pump)
            return;
        QMetaObject::invokeMethod(
            pump, [pump, handler] { pump->m_gate.run(handler); }, Qt::QueuedConnection);
    };
}

} // namespace fern
