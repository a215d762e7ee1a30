#pragma once

#include "qt/binder.h"
#include "qt/widget_kit.h"

#include <QMainWindow>

class QPushButton;
class QVBoxLayout;

namespace fern {

class TForm1;
class CommandBand;
class RecordBand;

/// The main window's view: assembles the panels, each bound to the form's control models, and
/// keeps the window's own behaviour (its three heights, Enter, closing, the first show).
class MainWindowView : public QMainWindow {
    Q_OBJECT
public:
    MainWindowView(TForm1& form, const EventGate& gate);

    /// The view of one of the form's buttons, for tests. The bands below the first level are made
    /// when the window first reaches their height; until then their buttons have no view.
    QPushButton* buttonFor(const Button& model) const { return m_kit.buttons().value(&model); }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followWindow();
    void showDefaultButton();
    /// Shows the bands of the model's height level and sets its outer height (title bar and frame
    /// included, where they are known). A band below the first level is built when the window
    /// first needs it.
    void applyHeight();

    TForm1& m_form;
    /// Every event of this window enters the form here: after an error the line follows the controls.
    EventGate m_gate;
    Binder m_bind;
    WidgetKit m_kit{m_bind};
    QVBoxLayout* m_bands = nullptr;
    CommandBand* m_advancedBand = nullptr;
    RecordBand* m_recordBand = nullptr;
    int m_frontRequests = 0;
    bool m_shownOnce = false;
    bool m_closing = false;
};

} // namespace fern
