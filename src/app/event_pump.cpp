#include "app/event_pump.h"

#include "controls/controls.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace fern {

void EventPump::drive(Timer& model, Window& window)
{
    auto* timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, &model] {
        if (!m_gate.held())
            m_gate.run([&model] { model.tick(); });
    });
    // Since when the timer has been held back by its hidden window while it ran; invalid
    // otherwise. Time in which the timer was off is owed nothing.
    auto held = std::make_shared<QElapsedTimer>();
    const auto follow = [this, timer, held, &model, &window] {
        const bool owing = model.running() && !window.visible();
        if (owing && !held->isValid()) {
            held->start();
        } else if (!owing && held->isValid()) {
            const long long missed = held->elapsed() / std::max(1, model.interval());
            held->invalidate();
            // A timer switched off while its window was hidden loses what it owed.
            m_gate.run([&model, missed] { model.catchUp(missed); });
        }
        const bool run = model.running() && window.visible();
        if (run && !timer->isActive())
            timer->start(model.interval());
        else if (!run && timer->isActive())
            timer->stop();
    };
    follow();
    m_subscriptions.push_back(model.observe(follow));
    m_subscriptions.push_back(window.observe(follow));
}

std::function<void()> EventPump::queued(std::function<void()> handler)
{
    return [post = poster(), handler = std::move(handler)] { post(handler); };
}

std::function<void(std::function<void()>)> EventPump::poster()
{
    return [pump = QPointer<EventPump>(this)](std::function<void()> handler) {
        if (!pump)
            return;
        QMetaObject::invokeMethod(
            pump, [pump, handler = std::move(handler)] { pump->m_gate.run(handler); }, Qt::QueuedConnection);
    };
}

void EventPump::paintOnly(int milliseconds)
{
    {
        const auto held = m_gate.hold();
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const qint64 left = milliseconds - clock.elapsed();
            if (left <= 0)
                break;
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 5)));
        }
    }
    // What was kept runs from the event loop: never here, inside the wait of whoever called.
    QMetaObject::invokeMethod(this, [this] { m_gate.runKept(); }, Qt::QueuedConnection);
}

} // namespace fern
