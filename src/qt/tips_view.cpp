#include "qt/tips_view.h"

#include "windows/tips_window.h"

#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fern {

TipsView::TipsView(TForm5& form, const EventGate& gate) : SideWindowView(form.Form5, gate)
{
    menuBar()->setNativeMenuBar(false);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* memo = new QPlainTextEdit;
    memo->setAccessibleName("Tip");
    m_bind.memo(form.Memo1, memo);
    layout->addWidget(memo, 1);
    auto* bar = new QPushButton;
    bar->setFlat(false);
    bar->setMinimumHeight(26);
    m_bind.button(form.Panel1, bar);
    layout->addWidget(bar);
    setCentralWidget(central);
    resize(360, 200);
}

} // namespace fern
