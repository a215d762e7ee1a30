#pragma once

#include "fake_world.h"
#include "qt/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace fern::test {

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
