#include "msx/form1.h"

#include "core/error.h"
#include "options/launch_file.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "settings/switches_file.h"
#include "windows/game_library.h"
#include "windows/tips_window.h"

#include <chrono>
#include <exception>
#include <map>
#include <string_view>

namespace fern {

TForm1::TForm1(Seams seams, const StartUp& startUp, SideForms sides)
    : Form1Controls(seams.files, startUp.startDirectory),
      m_seams(seams),
      m_sides(sides),
      m_paths(startUp.applicationDirectory),
      m_arguments(startUp.arguments),
      m_startDirectory(startUp.startDirectory),
      m_cpu(startUp.cpu),
      m_songs(seams.midi, seams.files, m_paths, seams.dialogs, *this),
      m_media(*this, m_paths),
      m_identity(seams.software, seams.files, m_paths,
                 IdentityControls{softwareLine, databaseline, useDetectedType, autoDetectType, slota, slotb}),
      m_brain(BrainSeams{seams.table, seams.dialogs, seams.files, m_paths, m_pictureFiles, seams.oldTable}, *this, *this, *this,
              m_media, m_songs, *this),
      m_browser(*this, seams.files),
      m_settings(seams.files, m_paths),
      m_running(seams.emulator, seams.launcher, *this, m_media, seams.files, m_paths.path({"emulator", BridgeLogName}))
{
    FilterComboBox1.setItemIndex(0);
    BrMSX1.setEnabled(false);
    fMSX1.setChecked(true);
    Game1.setVisible(false);
    toon2.setVisible(false);
    Edit1.setVisible(false);
    Button8.setVisible(false);
    useDetectedType.setEnabled(false);
    Label5.setVisible(false);
    default_.setVisible(false);
    brain.setColour(0x00FF00);
    DriveComboBox1.setItems(browsingPlaces());
    DirectoryListBox1.setDirectory(startUp.startDirectory);
    m_browser.rememberDirectory();
    wireHandlers();
}

TForm1::~TForm1() = default;

std::vector<std::string> TForm1::browsingPlaces() const
{
    std::vector<std::string> places = m_seams.files.volumes();
    const auto add = [&](std::string place) {
        if (place.size() > 1 && place.back() == '/')
            place.pop_back();
        if (m_seams.files.isDirectory(place) && std::find(places.begin(), places.end(), place) == places.end())
            places.push_back(std::move(place));
    };
    // An installed copy keeps its first game under a dot-folder of the home folder.
    add(m_paths.find(m_seams.files, {"games"}));
    if (!m_arguments.empty()) {
        const std::string game = absoluteArgument(m_arguments.front(), m_startDirectory);
        for (std::string_view extension : {".rom", ".ROM", ".dsk", ".DSK"})
            if (extensionOf(fileNameOf(game)) == extension)
                add(game.substr(0, std::max<std::size_t>(game.rfind('/'), 1)));
    }
    return places;
}

void TForm1::wireHandlers()
{
    // file browser chain
    DriveComboBox1.onChange = [this] { m_browser.driveChanged(); };
    DirectoryListBox1.onChange = [this] { m_browser.directoryChanged(); };
    FileListBox1.onChange = [this] { fileListChanged(); };
    FilterComboBox1.onChange = [this] {
        FileListBox1.setMask(FilterComboBox1.itemIndex() == 1 ? "*.dsk" : "*.rom");
        FilterComboBox1Change();
    };

    // slots and drives
    // The same item again is a choice too: the slot's type is the player's from then on.
    slota.onPicked = [this] { m_identity.chosen(0); };
    slotb.onPicked = [this] { m_identity.chosen(1); };
    Clear1.onClick = [this] { Clear1Click(); };
    Clear2.onClick = [this] { Clear2Click(); };
    Button1.onClick = [this] { Button1Click(); };
    Button3.onClick = [this] { Button3Click(); };
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    BitBtn2.onClick = [this] { BitBtn2Click(); };

    // pictures
    gamepic.onClick = [this] { gamepicClick(); };
    gamepic.onDblClick = [this] { gamepicDblClick(); };
    cpupic.onClick = [this] { cpupicClick(); };
    fmpic.onClick = [this] { fmpicClick(); };
    sccpic.onClick = [this] { sccpicClick(); };

    // Brain
    Button5.onClick = [this] { addsoundClick(); };
    Button6.onClick = [this] { gamepicDblClick(); };
    Button7.onClick = [this] { Button7Click(); };
    Button8.onClick = [this] { Button8Click(); };
    Button2.onClick = [this] { Button2Click(); };
    undoDelete.onClick = [this] { undoDeleteClick(); };
    DBNavigator.onClick = [this](Navigator::Key key) { DBNavigatorClick(key); };

    // options: every row of the option table gets a handler, so no list or slider is left
    // without one; a row the window names no handler for runs the steps its row describes.
    using OptionHandler = void (TForm1::*)();
    const std::map<std::string_view, OptionHandler> optionHandlers{
        {"computer", &TForm1::computerClick},       {"freq", &TForm1::freqClick},
        {"Sram", &TForm1::SramChange},              {"Svram", &TForm1::SvramChange},
        {"resolutie", &TForm1::resolutieClick},     {"slota", &TForm1::slotaChange},
        {"slotb", &TForm1::slotaChange},            {"sccselect", &TForm1::sccselectClick},
        {"FMPACselect", &TForm1::FMPACselectClick}, {"volbar", &TForm1::volbarChange},
        {"sqbar", &TForm1::sqbarChange},            {"TrackBar1", &TForm1::TrackBar1Change},
        {"scrd", &TForm1::sadapterClick},           {"sadapter", &TForm1::sadapterClick},
        {"spritegroup", &TForm1::spritegroupChange}, {"vgabox", &TForm1::sadapterClick},
        {"vdpgroup", &TForm1::vdpgroupChange},      {"syncbox", &TForm1::spritegroupChange},
    };
    for (const OptionRow& row : table()) {
        Control& option = control(row);
        Handler& onChange = row.kind == OptionRow::Kind::List ? list(row).onChange : slider(row).onChange;
        if (const auto named = optionHandlers.find(row.control); named != optionHandlers.end())
            onChange = [this, handler = named->second] { (this->*handler)(); };
        else
            onChange = [this, &option] { optionChanged(option); };
    }
    SpinButton1.onUpClick = [this] { SpinButton1UpClick(); };
    SpinButton1.onDownClick = [this] { SpinButton1DownClick(); };

    // buttons of the right-hand column and the level buttons
    startknop.onClick = [this] { startknopClick(); };
    Library1.onClick = [this] { Library1Click(); };
    for (std::size_t i = 0; i < std::size(recentGameItems()); ++i) {
        recentGameItems()[i]->onClick = [this, i] { recentGameClick(i); };
        recentGameItems()[i]->setVisible(false);
    }
    m_sides.library.onPlay = [this](const std::string& path, library::GameKind kind, bool start) {
        playFromLibrary(path, kind == library::GameKind::Cartridge, start);
    };
    endknop.onClick = [this] { endknopClick(); };
    nextrandom.onClick = [this] { nextrandomClick(); };
    stopmusic.onClick = [this] { stopmusicClick(); };
    Loadknop.onClick = [this] { LoadknopClick(); };
    Saveknop.onClick = [this] { Save1Click(); };
    toon.onClick = [this] { toonClick(); };
    toon2.onClick = [this] { toon2Click(); };
    checkmusicbtn.onClick = [this] { checkmusicbtnClick(); };

    // menus
    Load1.onClick = [this] { LoadknopClick(); };
    SaveClose1.onClick = [this] { SaveClose1Click(); };
    Close1.onClick = [this] { Close1Click(); };
    Game1.onClick = [this] { Game1Click(); };
    Refresh1.onClick = [this] { Refresh1Click(); };
    Show1.onClick = [this] { Show1Click(); };
    Prompt1.onClick = [this] { Prompt1Click(); };
    Execute1.onClick = [this] { startknopClick(); };
    Loadsettings1.onClick = [this] { LoadknopClick(); };
    Save1.onClick = [this] { Save1Click(); };
    FERNCFG1.onClick = [this] { FERNCFG1Click(); };
    player.onClick = [this] { playerClick(); };
    addsound.onClick = [this] { addsoundClick(); };
    addimage.onClick = [this] { gamepicDblClick(); };
    useDetectedType.onClick = [this] { useDetectedTypeClick(); };
    autoDetectType.onClick = [this] { autoDetectTypeClick(); };
    askToAdd.onClick = [this] { askToAddClick(); };
    fMSX1.onClick = [this] { fMSX1Click(); };
    BrMSX1.onClick = [this] { BrMSX1Click(); };
    machinesWindow.onClick = [this] {
        if (m_openMachines)
            m_openMachines();
    };
    DownloadROMPAK1.onClick = [this] { DownloadROMPAK1Click(); };
    Downloademulator1.onClick = [this] { Downloademulator1Click(); };
    Downloadgames1.onClick = [this] { Downloadgames1Click(); };
    ContactUS1.onClick = [this] { ContactUS1Click(); };
    ContactFERN1.onClick = [this] { ContactFERN1Click(); };
    FERNonline1.onClick = [this] { FERNonline1Click(); };
    Lookforupdate1.onClick = [this] { Lookforupdate1Click(); };
    GotoMSXDatabase1.onClick = [this] { GotoMSXDatabase1Click(); };
    fmsxhelp.onClick = [this] { fmsxhelpClick(); };
    Konamicombos1.onClick = [this] { Konamicombos1Click(); };
    Info1.onClick = [this] { Info1Click(); };
    Showtips1.onClick = [this] { Showtips1Click(); };
    association.onClick = [this] { associationClick(); };
    About1.onClick = [this] { About1Click(); };
    stopGame.onClick = [this] { stopGameClick(); };
    pauseGame.onClick = [this] { pauseGameClick(); };
    resetGame.onClick = [this] { resetGameClick(); };
    takeCover.onClick = [this] { takeCoverClick(); };
    saveState.onClick = [this] { saveStateClick(); };
    // The submenu's own entry, chosen where a menu has no submenus: the newest state.
    loadState.onClick = [this] { loadStateClick(0); };
    for (std::size_t i = 0; i < loadStates.size(); ++i)
        loadStates[i].onClick = [this, i] { loadStateClick(i); };
    startAfresh.onClick = [this] { startAfreshClick(); };
    nextDisk.onClick = [this] { changeDiskClick(1); };
    previousDisk.onClick = [this] { changeDiskClick(-1); };
    resumeGames.onClick = [this] { resumeGamesClick(); };
}

void TForm1::FormCreate()
{
    // One failing step must not cost the later ones: each is shown and the sequence goes on.
    // Not only our own failures: a library's must not end the program before its window opens.
    const auto step = [this](auto&& action) {
        try {
            action();
            return true;
        } catch (const std::exception& e) {
            m_seams.dialogs.error(e.what(), detailsOf(e));
        } catch (...) {
            m_seams.dialogs.error("Unknown error");
        }
        return false;
    };
    std::string argument =
        m_arguments.empty() ? std::string() : absoluteArgument(m_arguments.front(), m_startDirectory);
    // A folder given instead of a game goes to the library: the start-up goes on without it.
    if (!argument.empty() && m_seams.files.isDirectory(argument))
        argument.clear();

    m_songs.start(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    m_brain.RecordInSync = 0;
    TapeFile = "msx.cas";
    window.setHeight(Level1Height);
    ShowTips = 0;
    window.setDefaultButton(&startknop);
    // The extension comes from the file name, so a dot in a folder name does not count.
    StartParamExt = extensionOf(fileNameOf(argument));
    default_.setCaption(m_paths.directory());
    // The pictures' one folder, whatever the letter case of its name.
    OpenDialog1.initialDirectory = m_paths.find(m_seams.files, {"images"});
    step([this] { m_brain.openTable(); });
    step([this] { checkmusicbtnClick(); });
    step([this] { Playsong(); });
    CpuVendorLine = ("Vendor :" + m_cpu.vendor).substr(0, 20);
    CpuTypeLine = "Type    :" + std::to_string(m_cpu.type);
    m_media.CurrentMedium = slotatext.caption();
    step([this] { LoadknopClick(); });
    step([this] {
        m_identity.loadSetting();
        askToAdd.setChecked(SwitchesFile(m_seams.files, m_paths).isOn(AskToAddSwitch, true));
        resumeGames.setChecked(SwitchesFile(m_seams.files, m_paths).isOn(ResumeGamesSwitch, true));
    });
    const bool tableOpen = m_brain.tableOpen();
    if (tableOpen)
        step([this] { known.setCaption(std::to_string(m_brain.recordCount())); });
    m_media.start();
    if (StartParamExt == ".rom" || StartParamExt == ".ROM") {
        placeCartridge(argument, fileNameOf(argument));
        if (tableOpen)
            step([this] { searchgame(); });
    }
    if (StartParamExt == ".dsk" || StartParamExt == ".DSK") {
        placeDisk(argument, fileNameOf(argument));
        if (tableOpen)
            step([this] { searchgame(); });
    }
    step([this] { linecreate(); });
}

void TForm1::firstShown()
{
    FileListBox1.firstDisplay();
}

void TForm1::endknopClick()
{
    m_brain.closeTable();
    window.close();
}

void TForm1::Close1Click()
{
    window.close();
}

void TForm1::renamingShown(bool shown)
{
    // Enter stores the name while the renaming box is there, and launches the emulator again once
    // it is gone.
    window.setDefaultButton(shown ? &Button8 : &startknop);
}

void TForm1::showTip(std::vector<std::string> lines)
{
    if (ShowTips == 1)
        m_sides.tips.showTip(std::move(lines));
}

void TForm1::loadPicture(Picture& picture, std::initializer_list<std::string_view> parts, PictureFormat format)
{
    m_pictureFiles.load(picture, parts, format);
}

void TForm1::machineApplied()
{
    loadMachinePicture(computer.itemIndex());
}

void TForm1::loadMachinePicture(int index)
{
    static constexpr const char* files[] = {"msx1.bmp", "msx2.bmp", "msx2plus.bmp"};
    if (index >= 0 && index <= 2)
        loadPicture(cpupic, {"images", files[index]});
}

} // namespace fern
