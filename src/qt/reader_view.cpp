#include "qt/reader_view.h"

#include "windows/reader.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fern {

ReaderView::ReaderView(Treader& form, const EventGate& gate) : SideWindowView(form.reader, gate)
{
    fileMenu(form.Quit1);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* text = new QPlainTextEdit;
    text->setFont(QFont("Arial", 9));
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setAccessibleName("Text");
    m_bind.memo(form.fmsxman, text);
    layout->addWidget(text, 1);
    auto* close = new QPushButton;
    m_bind.button(form.Button1, close);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    setCentralWidget(central);
    setFixedSize(560, 420);
}

} // namespace fern
