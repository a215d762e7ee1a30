#include "qt/application.h"

#include "core/event_gate.h"
#include "msx/form1.h"
#include "platform/native/cpu_id_x86.h"
#include "platform/native/desktop_shell.h"
#include "platform/native/executable_directory.h"
#include "platform/native/no_midi_player.h"
#include "platform/native/posix_process_launcher.h"
#include "platform/native/qt_dialogs.h"
#include "platform/native/qt_picture_loader.h"
#include "platform/std_file_system.h"
#include "qt/look.h"
#include "qt/main_window.h"
#include "qt/side_views.h"
#include "windows/side_windows.h"
#include "windows/tips_window.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>

namespace fern {

namespace {

std::string startDirectory()
{
    std::error_code ec;
    const auto path = std::filesystem::current_path(ec);
    return ec ? std::string("/") : path.string();
}

} // namespace

int runApplication(int& argc, char** argv, const AppOptions& options)
{
    // The processor is asked before any window exists.
    const CpuIdentity cpu = NativeCpuId().query();

    QApplication app(argc, argv);
    // The name, not the display name: Qt would append a display name to every window caption.
    QApplication::setApplicationName(ApplicationTitle);
    applyLook();

    QtDialogs qtDialogs(ApplicationTitle);
    Dialogs& dialogs = options.dialogs ? *options.dialogs : qtDialogs;
    PosixProcessLauncher launcher;
    DesktopShell shell;
    NoMidiPlayer midi;
    QtPictureLoader pictures;
    StdFileSystem files;
    const EventGate gate(dialogs);

    StartUp startUp;
    startUp.applicationDirectory = options.applicationDirectory.empty()
                                       ? executableDirectory()
                                       : options.applicationDirectory;
    startUp.separator = '/';
    startUp.startDirectory = startDirectory();
    // Qt has taken its own options out of argv; the rest are the file system's bytes.
    for (int i = 1; i < argc; ++i)
        startUp.arguments.emplace_back(argv[i]);
    startUp.cpu = cpu;

    TForm1 form(Seams{dialogs, launcher, shell, midi, pictures, files}, startUp);
    form.FormCreate();
    Treader reader;
    TForm3 about;
    TForm4 cpuInfo(form);
    TForm5 tips;
    TForm6 midiPlayer;
    TSpace space;
    form.attach({&reader, &about, &cpuInfo, &tips, &midiPlayer, &space});

    MainWindowView mainView(form, gate);
    ReaderView readerView(reader, gate);
    AboutView aboutView(about, gate);
    CpuInfoView cpuInfoView(cpuInfo, gate);
    TipsView tipsView(tips, gate);
    MidiPlayerView midiPlayerView(midiPlayer, gate);
    SpaceView spaceView(space, gate);
    qtDialogs.setParent(&mainView);

    form.window.show();
    if (options.onShown)
        QTimer::singleShot(0, &mainView, [&] { options.onShown(form, mainView); });
    return app.exec();
}

} // namespace fern
