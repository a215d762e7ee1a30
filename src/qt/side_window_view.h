#pragma once

#include "qt/binder.h"

#include <QMainWindow>

class QMenu;

namespace fern {

/// A side window's view: follows its window model, and closing it only hides it.
class SideWindowView : public QMainWindow {
    Q_OBJECT
public:
    SideWindowView(Window& model, const EventGate& gate);

protected:
    void closeEvent(QCloseEvent* event) override;
    /// A "&File" menu holding the window's quit item.
    QMenu* fileMenu(MenuItem& quit);
    Binder m_bind;

private:
    Window& m_model;
    int m_frontRequests = 0;
};

} // namespace fern
