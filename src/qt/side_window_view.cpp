#include "qt/side_window_view.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace fern {

SideWindowView::SideWindowView(Window& model, const EventGate& gate) : m_bind(gate), m_model(model)
{
    setObjectName(toQt(model.name()));
    m_bind.follow(model, [this] {
        setWindowTitle(toQt(m_model.caption()));
        if (m_model.visible() != isVisible())
            setVisible(m_model.visible());
        if (m_model.frontRequests() != m_frontRequests) {
            m_frontRequests = m_model.frontRequests();
            raise();
            activateWindow();
        }
    });
}

void SideWindowView::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_model.close();
}

QMenu* SideWindowView::fileMenu(MenuItem& quit)
{
    auto* menu = menuBar()->addMenu("&File");
    m_bind.menuItem(quit, menu->addAction(QString()));
    return menu;
}

} // namespace fern
