#pragma once

#include <QHash>
#include <QObject>

#include <optional>
#include <string>

class QWidget;
class QMimeData;
class QPointF;

namespace fern {

class EventGate;
class TForm1;
enum class DropTarget;

/// Takes files dropped on the main window to the form. It watches every drag over the window,
/// over its line edits too (a file name must never land in a text as text), offers the drop where
/// the form would take the file and refuses it with the drag cursor elsewhere.
class DropRouter : public QObject {
public:
    DropRouter(QWidget& window, TForm1& form, const EventGate& gate);

    /// A file dropped on `area` or anything inside it goes to `target`.
    void addArea(const QWidget* area, DropTarget target);

    /// The target under `position`, a point in `receiver`'s coordinates: the area of a cartridge
    /// slot or drive there, or the window at large.
    DropTarget targetAt(const QWidget* receiver, const QPointF& position) const;
    /// The one local file the drag carries, read from its raw `text/uri-list` bytes.
    static std::optional<std::string> draggedFile(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    TForm1& m_form;
    const EventGate& m_gate;
    QHash<const QWidget*, DropTarget> m_areas;
};

} // namespace fern
