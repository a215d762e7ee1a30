#include "app/event_pump.h"

#include "controls/controls.h"

#include <QPointer>
#include <QTimer>

namespace fern {

void EventPump::drive(Timer& model)
{
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, &model] { m_gate.run([&model] { model.tick(); }); });
    const auto follow = [timer, &model] {
        if (model.running() && (!timer->isActive() || timer->interval() != model.interval()))
            timer->start(model.interval());
        else if (!model.running())
            timer->stop();
    };
    follow();
    m_subscriptions.push_back(model.observe(follow));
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
