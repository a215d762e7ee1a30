#include "qt/drop_router.h"

#include "core/event_gate.h"
#include "core/uri_list.h"
#include "msx/form1.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace fern {

DropRouter::DropRouter(QWidget& window, TForm1& form, const EventGate& gate)
    : QObject(&window), m_window(window), m_form(form), m_gate(gate)
{
    m_window.setAcceptDrops(true);
    // On the application: drags over a line edit or a list go to that widget, not to the window.
    qApp->installEventFilter(this);
}

void DropRouter::addArea(const QWidget* area, DropTarget target)
{
    m_areas.insert(area, target);
}

DropTarget DropRouter::targetAt(const QWidget* receiver, const QPointF& position) const
{
    const QPoint inWindow = m_window.mapFromGlobal(receiver->mapToGlobal(position.toPoint()));
    for (const QWidget* widget = m_window.childAt(inWindow); widget && widget != &m_window;
         widget = widget->parentWidget()) {
        if (const auto area = m_areas.constFind(widget); area != m_areas.cend())
            return *area;
    }
    return DropTarget::Window;
}

std::optional<std::string> DropRouter::draggedFile(const QMimeData* data)
{
    if (!data || !data->hasFormat("text/uri-list"))
        return std::nullopt;
    // The raw bytes: QUrl::toLocalFile would pass the name through a QString and lose any byte
    // that is not UTF-8.
    const QByteArray bytes = data->data("text/uri-list");
    return singleLocalFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool DropRouter::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || receiver->window() != &m_window)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const auto file = draggedFile(drop->mimeData());
    const DropTarget target = targetAt(receiver, drop->position());
    const bool wanted = file && m_form.acceptsDrop(target, *file);
    if (type == QEvent::DragEnter) {
        // Entering is allowed for any file the window takes somewhere, so that the moves over
        // the window follow; each move then says yes or no for its place.
        if (file && (wanted || m_form.acceptsDrop(DropTarget::Window, *file)))
            drop->acceptProposedAction();
        else
            drop->ignore();
        return true;
    }
    if (!wanted) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
        m_gate.run([this, target, path = *file] { m_form.dropFile(target, path); });
    return true;
}

} // namespace fern
