#pragma once

// Binds control models to Qt widgets, once per control: the widget follows the model (with its
// signals blocked, so only a player's own action reaches a handler), and the player's actions go
// to the model through the event gate.

#include "controls/controls.h"
#include "core/event_gate.h"
#include "gui/bytes.h"

#include <QLabel>
#include <QPixmap>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QSlider;
class QWidget;

namespace fern {

/// A picture control: shows a file, or the picture stored with the window; reports clicks.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr) : QLabel(parent) {}
    /// Shown while the model names no file.
    void setStoredPicture(const QPixmap& pixmap) { m_stored = pixmap; }
    /// The same, drawn only when the box is first shown: for a box of fixed size that often
    /// starts hidden, so a start that never shows it never pays for drawing it.
    void setStoredPicture(std::function<QPixmap()> draw) { m_drawStored = std::move(draw); }
    /// Shows the stored picture (at once, or when the box is next shown if it is drawn late).
    void showStored();
    /// Shows a picture read from a file.
    void showFile(const QPixmap& pixmap);
    /// A picture that acts as a button: reached with Tab, clicked with Space or Enter too.
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyStored();

    QPixmap m_stored;
    std::function<QPixmap()> m_drawStored;
    bool m_storedPending = false;
    bool m_clickable = false;
};

class Binder {
public:
    explicit Binder(const EventGate& gate);

    /// Runs a player's event through the gate.
    void run(const std::function<void()>& event) const { m_gate.run(event); }

    /// A label that shows a value is heard as `spokenAs` followed by the value ("Cartridge slot 1:
    /// KNIGHT.ROM"); without it, as its text. Its tooltip is its accessible description too.
    void label(Label& model, QLabel* widget, const QString& spokenAs = {});
    /// A label that acts as a link: underlined in its colour, a click on it (or Enter while it has
    /// the keyboard focus) runs its click handler.
    void linkLabel(Label& model, QLabel* widget);
    void button(Button& model, QAbstractButton* widget);
    /// A checkable item shows its check mark; the others have none.
    void menuItem(MenuItem& model, QAction* action, bool checkable = false);
    void combo(Combo& model, QComboBox* widget);
    void trackBar(TrackBar& model, QSlider* widget);
    void edit(Edit& model, QLineEdit* widget);
    void memo(Memo& model, QPlainTextEdit* widget);
    void picture(Picture& model, PictureBox* widget);
    void progressBar(ProgressBar& model, QProgressBar* widget);
    void spinButton(SpinButton& model, QAbstractButton* up, QAbstractButton* down);
    /// The navigator's buttons, in the order of Navigator::Key.
    void navigator(Navigator& model, QWidget* bar, const std::vector<QAbstractButton*>& buttons);
    /// Calls `sync` now and after every change of `model`.
    void follow(Control& model, std::function<void()> sync);

private:
    const EventGate& m_gate;
    std::vector<Notifier::Subscription> m_subscriptions;
};

/// Keeps the mouse wheel from changing a combo box or slider that has no keyboard focus.
void ignoreWheelUnlessFocused(QWidget* widget);

} // namespace fern
