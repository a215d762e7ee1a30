#include "qt/midi_player_view.h"

#include "music/midi_player_window.h"
#include "qt/stored_pictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace fern {

MidiPlayerView::MidiPlayerView(TForm6& form, const EventGate& gate) : SideWindowView(form.Form6, gate)
{
    auto* panel = new QWidget;
    panel->setObjectName("Panel1");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 6, 8, 6);

    // The three large labels read as one line: heading, song number, status word.
    auto* heading = new QHBoxLayout;
    QFont large = font();
    large.setPointSize(large.pointSize() + 5);
    large.setBold(true);
    for (Label* model : {&form.Label1, &form.track, &form.Status}) {
        auto* label = new QLabel;
        label->setFont(large);
        m_bind.label(*model, label);
        heading->addWidget(label);
    }
    heading->addStretch(1);
    auto* logo = new PictureBox;
    logo->setAccessibleName("Logo");
    logo->setFixedSize(64, 32);
    logo->setScaledContents(true);
    logo->setStoredPicture(stored::logo().scaled(logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_bind.picture(form.Image1, logo);
    heading->addWidget(logo);
    layout->addLayout(heading);

    auto* barRow = new QHBoxLayout;
    auto* caption = new QLabel;
    m_bind.label(form.Label3, caption);
    barRow->addWidget(caption);
    auto* bar = new QSlider(Qt::Horizontal);
    bar->setAccessibleName("Track");
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(1);
    m_bind.trackBar(form.TrackBar1, bar);
    caption->setBuddy(bar);
    barRow->addWidget(bar, 1);
    auto* number = new QLabel;
    number->setMinimumWidth(32);
    m_bind.label(form.barnr, number);
    barRow->addWidget(number);
    layout->addLayout(barRow);

    auto* buttonRow = new QHBoxLayout;
    QPushButton* buttons[5] = {};
    Button* models[5] = {&form.Button2, &form.Button1, &form.Button5, &form.Button4, &form.Button3};
    for (int i = 0; i < 5; ++i) {
        buttons[i] = new QPushButton;
        m_bind.button(*models[i], buttons[i]);
        buttonRow->addWidget(buttons[i]);
    }
    layout->addLayout(buttonRow);
    setCentralWidget(panel);
    // Focus order: Play, the track bar, Stop, Quit, Next, Previous.
    QWidget* order[] = {buttons[1], bar, buttons[0], buttons[4], buttons[3], buttons[2]};
    for (int i = 0; i + 1 < 6; ++i)
        setTabOrder(order[i], order[i + 1]);

    // The aeroplane flies over everything, by its own coordinates in the panel.
    auto* plane = new QLabel(panel);
    plane->setObjectName("vlieg");
    plane->setPixmap(stored::aeroplane());
    plane->setFixedSize(32, 32);
    plane->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bind.follow(form.vlieg, [plane, &form] {
        plane->move(form.vlieg.left(), form.vlieg.top());
        plane->raise();
    });
    setFixedSize(483, 146);
}

} // namespace fern
