#pragma once

#include "fake_world.h"
#include "qt/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace fern::test {

/// What is wrong with how `view` shows `controls`: a control without a widget or menu action of
/// its name, or a button or menu item a player can click that has no handler.
inline std::vector<std::string> unwired(const std::vector<Control*>& controls, const QObject& view)
{
    std::vector<std::string> problems;
    for (const Control* control : controls) {
        if (dynamic_cast<const Timer*>(control))
            continue; // driven by the view's QTimer, never shown
        const QString name = QString::fromStdString(control->name());
        if (name != view.objectName() && !view.findChild<QObject*>(name))
            problems.push_back(control->name() + ": no widget");
        const auto* button = dynamic_cast<const Button*>(control);
        if (button && !button->onClick)
            problems.push_back(control->name() + ": no handler");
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
