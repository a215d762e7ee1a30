#pragma once

#include "fake_world.h"
#include "qt/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QSlider>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fern::test {

/// Whether acting on `widget` as a player would reaches `handler`: the handler is swapped for a
/// probe while `act` runs, then put back (after `undo`, which may run the probe again).
template <class Act, class Undo>
bool reaches(Handler& handler, Act act, Undo undo)
{
    bool reached = false;
    const Handler kept = handler;
    handler = [&reached] { reached = true; };
    act();
    QApplication::processEvents();
    const bool result = reached;
    undo();
    handler = kept;
    return result;
}

/// What is wrong with how `view` shows `controls`: a control without a widget or menu action of
/// its name; a list, slider, spin button, button or menu item without its handler; or a widget
/// whose player's action does not reach the control's handler.
inline std::vector<std::string> unwired(const std::vector<Control*>& controls, const QObject& view)
{
    std::vector<std::string> problems;
    const auto problem = [&problems](const Control* control, const char* what) {
        problems.push_back(control->name() + ": " + what);
    };
    for (Control* control : controls) {
        if (dynamic_cast<const Timer*>(control))
            continue; // driven by the view's QTimer, never shown
        const QString name = QString::fromStdString(control->name());
        QObject* widget = name == view.objectName() ? nullptr : view.findChild<QObject*>(name);
        if (name != view.objectName() && !widget)
            problem(control, "no widget");
        if (auto* button = dynamic_cast<Button*>(control)) {
            if (!button->onClick)
                problem(control, "no handler");
            else if (!button->visible() || !button->enabled())
                continue; // a player cannot click it now
            else if (auto* action = qobject_cast<QAction*>(widget)) {
                if (!reaches(button->onClick, [action] { action->triggered(); }, [] {}))
                    problem(control, "its action does not reach its handler");
            } else if (auto* clickable = qobject_cast<QAbstractButton*>(widget)) {
                if (!reaches(button->onClick, [clickable] { clickable->clicked(); }, [] {}))
                    problem(control, "its button does not reach its handler");
            } else if (widget)
                problem(control, "its widget is no button");
        } else if (auto* list = dynamic_cast<Combo*>(control)) {
            if (!list->onChange)
                problem(control, "no handler");
            auto* box = qobject_cast<QComboBox*>(widget);
            if (widget && !box)
                problem(control, "its widget is no list");
            // Another item than the one shown, so the change handler runs.
            const int before = list->itemIndex();
            const int other = before < 0 ? 0 : (before + 1) % std::max(1, list->count());
            // What a pick marks besides (the player's own mapper type) is not the probe's to change.
            const Handler picked = std::exchange(list->onPicked, Handler());
            if (box && list->onChange && other != before && other < list->count() &&
                !reaches(list->onChange, [box, other] { box->activated(other); },
                         [list, before] { list->setItemIndex(before); }))
                problem(control, "its list does not reach its handler");
            list->onPicked = picked;
        } else if (auto* slider = dynamic_cast<TrackBar*>(control)) {
            if (!slider->onChange)
                problem(control, "no handler");
            auto* bar = qobject_cast<QSlider*>(widget);
            if (widget && !bar)
                problem(control, "its widget is no slider");
            const int before = slider->position();
            const int other = before == slider->max() ? slider->min() : slider->max();
            if (bar && slider->onChange && other != before &&
                !reaches(slider->onChange, [bar, other] { bar->valueChanged(other); },
                         [slider, before] { slider->setPosition(before); }))
                problem(control, "its slider does not reach its handler");
        } else if (auto* spin = dynamic_cast<SpinButton*>(control)) {
            if (!spin->onUpClick || !spin->onDownClick)
                problem(control, "no handler");
            for (auto [suffix, handler] : {std::pair{"Up", &spin->onUpClick}, std::pair{"Down", &spin->onDownClick}}) {
                auto* arrow = view.findChild<QAbstractButton*>(name + suffix);
                if (!arrow)
                    problem(control, "an arrow without its button");
                else if (*handler && !reaches(*handler, [arrow] { arrow->clicked(); }, [] {}))
                    problem(control, "an arrow does not reach its handler");
            }
        }
    }
    return problems;
}

/// A main window on an in-memory file system, with fakes for everything outside.
class ViewFixture : public ::testing::Test, protected FakeWorld {
protected:
    /// Makes the form, runs its start-up and shows its view.
    void open(const char* applicationDirectory, const char* startDirectory)
    {
        StartUp startUp;
        startUp.applicationDirectory = applicationDirectory;
        startUp.startDirectory = startDirectory;
        form = makeForm(startUp);
        form->FormCreate();
        view = std::make_unique<MainWindowView>(*form, gate);
        form->window.show();
        QApplication::processEvents();
    }

    /// The pictures, the saved settings and the songs of the application directory "/app/".
    void addProgramFiles()
    {
        for (const char* picture : {"msx1.bmp", "msx2.bmp", "msx2plus.bmp", "brain.bmp", "brainactive.bmp", "none.bmp"})
            files.addFile(std::string("/app/images/") + picture, "BM");
        files.addFile("/app/settings.CFG", "100000500000002615#10000\r\n");
        for (int song = 1; song <= 72; ++song)
            files.addFile("/app/music/" + std::to_string(song) + ".mid", "MThd");
    }

    /// Grows the window to its third level and back, so that the bands it builds when first shown
    /// exist and a test can read their controls; the form's captions and level end as they began.
    void buildEveryBand()
    {
        form->toonClick();
        form->toon2Click();
        form->toonClick();
        QApplication::processEvents();
    }

    EventGate gate{dialogs};
    std::unique_ptr<TForm1> form;
    std::unique_ptr<MainWindowView> view;
};

/// The main window shown at once, on a file system with only "/" and an application directory
/// "/app/" that holds what each test puts there.
class ShownViewFixture : public ViewFixture {
protected:
    ShownViewFixture()
    {
        files.volumeList = {"/"};
        open("/app/", "/");
    }
};

} // namespace fern::test
