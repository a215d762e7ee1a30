/*
 * Builds the CPU information window: the vendor and CPU type labels, each bound to its model
 * inside a sunken panel, with the close button beside the type, in a window fixed at 300 by 130.
 */
#include "qt/cpu_info_view.h"

#include "windows/cpu_info.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fern {

CpuInfoView::CpuInfoView(TForm4& form, const EventGate& gate) : SideWindowView(form.Form4, gate)
{
    fileMenu(form.Quit1);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    // Wraps one bound label in a sunken panel and returns the frame for the caller to place.
    const auto framed = [&](Label& model) {
        auto* frame = new QFrame;
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        auto* inner = new QHBoxLayout(frame);
        auto* label = new QLabel;
        m_bind.label(model, label);
        inner->addWidget(label);
        return frame;
    };
    layout->addWidget(framed(form.vendor));
    auto* row = new QHBoxLayout;
    row->addWidget(framed(form.cputype), 1);
    auto* close = new QPushButton;
    m_bind.button(form.Button1, close);
    row->addWidget(close);
    layout->addLayout(row);
    setCentralWidget(central);
    setFixedSize(300, 130);
}

} // namespace fern
