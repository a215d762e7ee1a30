#include "qt/space_view.h"

#include "qt/stored_pictures.h"
#include "windows/space_game.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>

#include <algorithm>

namespace fern {

namespace {

/// At most 60 frames a second.
constexpr int FrameMs = 17;

/// The playing field: black, its caption in the middle, the sprites on it.
class PlayingField : public QWidget {
public:
    PlayingField(QString caption, QWidget* parent) : QWidget(parent), m_caption(std::move(caption)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        painter.setPen(QColor(0x50, 0x50, 0x50));
        painter.drawText(rect(), Qt::AlignCenter, m_caption);
    }

private:
    QString m_caption;
};

SpaceKey keyOf(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Escape:
        return SpaceKey::Escape;
    case Qt::Key_Space:
        return SpaceKey::Space;
    default:
        break;
    }
    // The keypad's digits only: its arrows (Num Lock off) and the main keyboard's digits do nothing.
    if (!(event.modifiers() & Qt::KeypadModifier))
        return SpaceKey::Other;
    switch (event.key()) {
    case Qt::Key_1:
        return SpaceKey::Numpad1;
    case Qt::Key_2:
        return SpaceKey::Numpad2;
    case Qt::Key_3:
        return SpaceKey::Numpad3;
    case Qt::Key_4:
        return SpaceKey::Numpad4;
    case Qt::Key_6:
        return SpaceKey::Numpad6;
    case Qt::Key_7:
        return SpaceKey::Numpad7;
    case Qt::Key_8:
        return SpaceKey::Numpad8;
    case Qt::Key_9:
        return SpaceKey::Numpad9;
    default:
        return SpaceKey::Other;
    }
}

} // namespace

SpaceView::SpaceView(TSpace& form, const EventGate& gate) : SideWindowView(form.Space, gate), m_form(form)
{
    // Made first: the window may be shown already while it is built.
    m_frame.setSingleShot(true);
    m_frame.setTimerType(Qt::PreciseTimer);
    connect(&m_frame, &QTimer::timeout, this, [this] { present(); });
    m_sinceFrame.start();
    fileMenu(form.Quit1);
    m_bind.menuItem(form.Start1, menuBar()->addMenu("Game")->addAction(QString()));

    auto* central = new QWidget;
    const auto label = [&](Label& model, int left, int top) {
        auto* widget = new QLabel(central);
        widget->setObjectName(toQt(model.name()));
        widget->setTextFormat(Qt::PlainText);
        widget->move(left, top);
        widget->resize(100, 20);
        m_labels.emplace_back(&model, widget);
    };
    for (Label* model : {&form.Label1, &form.Label2, &form.Label3, &form.Label4})
        label(*model, TSpace::FieldLeft + 112 * static_cast<int>(m_labels.size()), 14);

    auto* field = new PlayingField(toQt(form.Panel1.caption()), central);
    field->setObjectName(toQt(form.Panel1.name()));
    field->setAccessibleName("Playing field");
    field->setGeometry(TSpace::FieldLeft, TSpace::FieldTop, TSpace::FieldWidth, TSpace::FieldHeight);
    // Something in the window must hold the focus for the keys to come in.
    field->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(field);
    const auto sprite = [&](Sprite& model, int size, QPixmap (*stored)()) {
        auto* box = new PictureBox(field);
        box->setFixedSize(size, size);
        box->setAccessibleName(toQt(model.name()));
        box->setStoredPicture(stored);
        m_bind.picture(model, box);
        m_sprites.emplace_back(&model, box);
    };
    sprite(form.craft, 32, stored::aeroplane);
    sprite(form.ufo, 32, stored::saucer);
    sprite(form.bullet1, 16, stored::shot);

    const int bottom = TSpace::FieldTop + TSpace::FieldHeight + 12;
    label(form.Label5, TSpace::FieldLeft, bottom);
    label(form.score, TSpace::FieldLeft + 104, bottom);
    setCentralWidget(central);
    setFixedSize(870, 640);

    for (const auto& [model, widget] : m_labels)
        m_bind.follow(*model, [this] { scheduleFrame(); });
    for (const auto& [model, widget] : m_sprites)
        m_bind.follow(*model, [this] { scheduleFrame(); });
    present();
}

void SpaceView::keyPressEvent(QKeyEvent* event)
{
    const SpaceKey key = keyOf(*event);
    if (key == SpaceKey::Other) {
        SideWindowView::keyPressEvent(event);
        return;
    }
    m_bind.run([this, key] { m_form.FormKeyDown(key); });
}

void SpaceView::showEvent(QShowEvent* event)
{
    present();
    SideWindowView::showEvent(event);
}

void SpaceView::hideEvent(QHideEvent* event)
{
    m_frame.stop();
    SideWindowView::hideEvent(event);
}

void SpaceView::scheduleFrame()
{
    // A hidden window draws nothing; it catches up when shown.
    if (!isVisible() || m_frame.isActive())
        return;
    m_frame.start(std::max<qint64>(0, FrameMs - m_sinceFrame.elapsed()));
}

void SpaceView::present()
{
    m_sinceFrame.restart();
    for (const auto& [model, widget] : m_labels)
        widget->setText(toQt(model->caption()));
    for (const auto& [model, widget] : m_sprites)
        widget->move(model->left(), model->top());
}

} // namespace fern
