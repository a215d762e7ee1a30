#include "app/application.h"

#include "app/event_pump.h"
#include "app/library_session.h"
#include "brain/sqlite_game_table.h"
#include "core/error.h"
#include "core/event_gate.h"
#include "core/picture_files.h"
#include "core/scope_guard.h"
#include "library/history_recorder.h"
#include "msx/form1.h"
#include "music/midi_player_window.h"
#include "platform/native/cpu_id_x86.h"
#include "platform/native/data_folder.h"
#include "platform/native/desktop_shell.h"
#include "platform/native/executable_directory.h"
#include "platform/native/find_program.h"
#include "platform/native/library_scan.h"
#include "platform/native/fluid_midi_player.h"
#include "platform/native/paradox_import.h"
#include "platform/native/qt_dialogs.h"
#include "platform/native/qt_picture_loader.h"
#include "platform/native/openmsx_control.h"
#include "platform/native/posix_process_launcher.h"
#include "platform/native/xml_software_database.h"
#include "platform/std_file_system.h"
#include "qt/about_view.h"
#include "qt/cpu_info_view.h"
#include "qt/library_view.h"
#include "qt/look.h"
#include "qt/machines_view.h"
#include "machines/disk_advice.h"
#include "qt/main_window.h"
#include "qt/midi_player_view.h"
#include "qt/reader_view.h"
#include "qt/space_view.h"
#include "qt/tips_view.h"
#include "windows/about_box.h"
#include "windows/cpu_info.h"
#include "windows/game_library.h"
#include "windows/reader.h"
#include "windows/space_game.h"
#include "windows/tips_window.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include <fontconfig/fontconfig.h>
#include <malloc.h>

namespace fern {

namespace {

std::string startDirectory()
{
    std::error_code ec;
    const auto path = std::filesystem::current_path(ec);
    return ec ? std::string("/") : path.string();
}

/// A side window's view, made when its window is first shown: most sessions never open most of
/// them, and building them all would slow every start. The form exists from the start.
template <typename View, typename Form>
class LazyView {
public:
    LazyView(Form& form, Window& window, const EventGate& gate)
    {
        m_watch = window.observe([this, &form, &window, &gate] {
            if (window.visible() && !m_view)
                m_view = std::make_unique<View>(form, gate);
        });
    }

private:
    std::unique_ptr<View> m_view;
    Notifier::Subscription m_watch;
};

/// Runs `action` once, from the event loop, `delayMs` after `widget` was first painted.
void afterFirstPaint(QWidget& widget, int delayMs, std::function<void()> action)
{
    class Watch final : public QObject {
    public:
        Watch(QWidget& watched, int delayMs, std::function<void()> action)
            : QObject(&watched), m_delayMs(delayMs), m_action(std::move(action))
        {
            watched.installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                watched->removeEventFilter(this);
                QTimer::singleShot(m_delayMs, watched, std::move(m_action));
                deleteLater();
            }
            return false;
        }

    private:
        int m_delayMs;
        std::function<void()> m_action;
    };
    new Watch(widget, delayMs, std::move(action));
}

constexpr int ParseDatabaseAfterMs = 150;
// The library's file and scan start after the software database's parse has begun: the scan
// names its games from it.
constexpr int OpenLibraryAfterPaintMs = 200;

/// The folder given as the program's single argument instead of a game, made absolute.
std::string folderArgument(const StartUp& startUp)
{
    if (startUp.arguments.size() != 1)
        return {};
    const std::string path = absoluteArgument(startUp.arguments.front(), startUp.startDirectory);
    std::error_code ec;
    return std::filesystem::is_directory(path, ec) ? path : std::string();
}
// After the window's first paint the X server still has to put it on the screen: the
// synthesizer's load (about 30 ms of processor time) started at once competes with it on a machine
// of two cores. A short wait keeps them apart at a small cost to the first note.
constexpr int PrepareMusicAfterPaintMs = 50;

} // namespace

int runApplication(int& argc, char** argv, const AppOptions& options)
{
    // One heap for all threads. The soundfont's tables are tens of thousands of small blocks: on
    // the loading thread's own heap, which grows a page and a system call at a time (2,600 calls),
    // they took about 5 ms of that thread's 36; the main heap grows 128 KB at a time. The first
    // song waits for them.
    ::mallopt(M_ARENA_MAX, 1);
    // Fontconfig reads its configuration (some forty XML files) and its caches when the window
    // first asks for a font, about 3 ms of processor time: read on a thread of its own while this
    // one connects to the X server, they are ready when the window wants them.
    std::jthread fontConfiguration([] { FcInit(); });
    // Loads nothing yet: the synthesizer is made ready once the window is up (below).
    std::optional<FluidMidiPlayer> nativeMidi;
    if (!options.midi)
        nativeMidi.emplace();
    // The software database takes about 50 ms of processor time to parse: a cartridge given as
    // the argument parses it during the start-up; otherwise it parses on its own thread once the
    // window is up (below), and a cartridge picked before that is done waits for it.
    StdFileSystem files;
    XmlSoftwareDatabase software(files, options.softwareDatabase.empty() ? std::string(OpenMsxSoftwareDatabase)
                                                                  : options.softwareDatabase);
    // The processor is asked before any window exists.
    const CpuIdentity cpu = queryCpu(NativeCpuId());

    StartUp startUp;
    // Before QApplication takes its own options (-reverse, -style ...) out of argv: the
    // program's first argument is whatever the player gave first. The file system's bytes.
    for (int i = 1; i < argc; ++i)
        startUp.arguments.emplace_back(argv[i]);
    // The program file's folder, or an installed copy's data folder, as the file system's bytes:
    // a name that is not UTF-8 stays intact.
    std::string folderProblem;
    startUp.applicationDirectory = options.applicationDirectory.empty()
                                       ? applicationDirectoryOf(executableDirectory(), folderProblem)
                                       : options.applicationDirectory;
    startUp.startDirectory = startDirectory();
    startUp.cpu = cpu;

    QApplication app(argc, argv);
    // The name, not the display name: Qt would append a display name to every window caption.
    QApplication::setApplicationName(ApplicationTitle);
    fontConfiguration.join();
    applyLook();
    if (options.onApplication)
        options.onApplication();

    QtDialogs qtDialogs(ApplicationTitle);
    Dialogs& dialogs = options.dialogs ? *options.dialogs : qtDialogs;
    // An installed copy's bridge lives outside the data folder, where no program belongs.
    PosixProcessLauncher launcher(options.applicationDirectory.empty() ? installedBridge(executableDirectory()).value_or("")
                                                                       : std::string());
    DesktopShell shell;
    MidiPlayer& midi = options.midi ? *options.midi : *nativeMidi;
    QtPictureLoader pictures;
    ParadoxImport oldTable(options.paradoxReader.empty() ? paradoxReaderOf(executableDirectory())
                                                         : options.paradoxReader);
    const EventGate gate(dialogs);
    EventPump pump(gate);
    // While another program holds the table, the window still paints and takes no input.
    SqliteGameTable table(SqliteGameTable::BusyMilliseconds, [&pump](int milliseconds) { pump.paintOnly(milliseconds); });
    OpenMsxControl emulator(pump.poster());
    // Told before the forms start: their own errors then say which files are missing.
    if (!folderProblem.empty())
        dialogs.error(folderProblem);

    // The side forms are made first: the main window needs them to show them.
    const AppPaths paths(startUp.applicationDirectory);
    const PictureFiles pictureFiles(paths, files, pictures);
    Treader reader;
    TForm3 about(shell, pictureFiles);
    TForm4 cpuInfo;
    TForm5 tips;
    TForm6 midiPlayer;
    TSpace space;
    GameLibrary gameLibrary;
    // What is played goes into the library's file on a thread of its own; its trouble is told
    // through the event loop, once. The games launched last reach the main window while it exists.
    TForm1* recentTo = nullptr;
    library::HistoryRecorder played(
        paths.find(files, {"MSXDATA"}) + "/library.db",
        librarySha1(),
        [post = pump.poster()](const std::string& text) { post([text] { throw reportedError(text); }); },
        [post = pump.poster(), &recentTo](std::vector<RecentGame> games) {
            post([&recentTo, games] {
                if (recentTo)
                    recentTo->showRecentGames(games);
            });
        });
    TForm1 form(Seams{dialogs, launcher, shell, midi, pictures, files, table, software, oldTable, emulator, played},
                startUp, SideForms{reader, about, cpuInfo, tips, midiPlayer, space, gameLibrary});
    Forms forms{form, reader, about, cpuInfo, tips, midiPlayer, space};
    recentTo = &form;
    const AtScopeExit forgetForm([&recentTo] { recentTo = nullptr; });
    midi.onNotify = pump.queued([&form] { form.MediaPlayer1Notify(); });
    // A synthesizer, soundfont or audio output that fails is told once, like any event's error.
    midi.onFailure = [&pump](const std::string& failure) { pump.queued([failure] { throw reportedError(failure); })(); };
    launcher.onEnded = [post = pump.poster(), &form](const Ended& ended) {
        post([&form, ended] { form.emulatorEnded(ended); });
    };

    // The creation steps, in the order in which the windows are created.
    form.FormCreate();
    cpuInfo.FormCreate(form.CpuVendorLine, form.CpuTypeLine);
    midiPlayer.FormCreate(form.songs());
    pump.drive(midiPlayer.Timer1, midiPlayer.Form6);
    pump.drive(midiPlayer.Timer2, midiPlayer.Form6);
    space.FormCreate(SpaceFiles{AppPaths(startUp.applicationDirectory), files, pictures});
    pump.drive(space.clock, space.Space);
    pump.drive(form.runningWatch, form.window);

    MainWindowView mainView(form, gate);
    qtDialogs.setParent(&mainView);
    LazyView<ReaderView, Treader> readerView(reader, reader.reader, gate);
    LazyView<AboutView, TForm3> aboutView(about, about.Form3, gate);
    LazyView<CpuInfoView, TForm4> cpuInfoView(cpuInfo, cpuInfo.Form4, gate);
    LazyView<TipsView, TForm5> tipsView(tips, tips.Form5, gate);
    LazyView<MidiPlayerView, TForm6> midiPlayerView(midiPlayer, midiPlayer.Form6, gate);
    LazyView<SpaceView, TSpace> spaceView(space, space.Space, gate);
    LazyView<LibraryView, GameLibrary> libraryView(gameLibrary, gameLibrary.library, gate);
    LibrarySession library(gameLibrary,
                           {paths.path({"MSXDATA", "library.db"}), librarySha1(), &software,
                            paths.find(files, {"MSXDATA", "gamedata.db"}), paths.find(files, {"images"})},
                           pump.poster());
    const std::string libraryArgument = folderArgument(startUp);

    form.setDiskAdvice([folder = paths.path({"emulator", ""}), openmsx = findProgram("openmsx").value_or(""),
                        post = pump.poster()](const std::string& type, int frequency,
                                              std::function<void(const std::string&)> told) {
        // It reads the machine files and walks the system ROM folders: off the window's thread.
        try {
            std::thread([=, told = std::move(told)] {
                post([told, line = machines::diskAdvice(folder, type, frequency, openmsx)] { told(line); });
            }).detach();
        } catch (const std::system_error&) {
            // No thread to ask on: the Brain box says nothing new.
        }
    });
    // The Machines window is made when first asked for, and asks openMSX each time it is opened.
    std::unique_ptr<MachinesView> machinesView;
    form.setMachinesWindow([&] {
        if (!machinesView)
            machinesView = std::make_unique<MachinesView>(paths.path({"emulator", ""}), findProgram("openmsx").value_or(""),
                                                          &mainView);
        machinesView->show();
        machinesView->raise();
        machinesView->activateWindow();
        if (!machinesView->busy())
            machinesView->startTesting();
    });

    form.window.show();
    // The synthesizer, its soundfont and the audio output are made ready only once the window has
    // been painted, so that they never compete with it for the processor; the first song, already
    // open and playing, sounds as soon as they are.
    afterFirstPaint(mainView, PrepareMusicAfterPaintMs, [&midi] { midi.prepare(); });
    // Late enough to leave the window's first paint alone, long before a player can pick a game.
    QTimer::singleShot(ParseDatabaseAfterMs, &mainView, [&software] { software.parseAhead(); });
    // The library never holds the start-up up: its file is opened and its folders scanned on a
    // thread of its own once the window is up.
    afterFirstPaint(mainView, OpenLibraryAfterPaintMs, [&library, &played, &paths, &files, &libraryArgument, &software] {
        // The "&Games" menu's last games come from the same file, read as late.
        played.offerRecent();
        // The scan's thread then only reads the parsed database, as the window's thread does; the
        // parse began well before and is done or nearly so.
        software.state();
        // The games folder comes first; a copy without one gets no folder that is missing from the start.
        std::vector<std::string> folders;
        if (const std::string games = paths.find(files, {"games"}); files.isDirectory(games))
            folders.push_back(games);
        if (!libraryArgument.empty())
            folders.push_back(libraryArgument);
        library.start(std::move(folders));
    });
    if (!libraryArgument.empty())
        QTimer::singleShot(0, &mainView, [&gameLibrary, &gate] { gate.run([&] { gameLibrary.library.show(); }); });
    if (options.onShown)
        QTimer::singleShot(0, &mainView, [&] { options.onShown(forms, mainView); });
    return app.exec();
}

} // namespace fern
