#pragma once

#include "qt/side_window_view.h"

#include <QElapsedTimer>
#include <QTimer>

#include <utility>
#include <vector>

class QLabel;

namespace fern {

class TSpace;
class Label;
class Sprite;

/// The space game's view. The game moves about 62 times a second; the view shows its state at
/// most 60 times a second, and not at all while the window is hidden. Keys go to the form.
class SpaceView : public SideWindowView {
    Q_OBJECT
public:
    SpaceView(TSpace& form, const EventGate& gate);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Asks for a frame, no sooner than a 60th of a second after the last one.
    void scheduleFrame();
    /// Puts the labels' captions and the sprites' positions on the screen.
    void present();

    TSpace& m_form;
    std::vector<std::pair<Label*, QLabel*>> m_labels;
    std::vector<std::pair<Sprite*, QWidget*>> m_sprites;
    QTimer m_frame;
    QElapsedTimer m_sinceFrame;
};

} // namespace fern
