// The openMSX machines as the launcher and its bridge see them: their descriptions read, openMSX
// asked which can run (the real one and stand-ins that fail or hang), the answers kept, the
// machine file's choice written, and the player's system ROMs copied.
#include "machines/disk_advice.h"
#include "machines/machine_choice.h"
#include "machines/machine_file.h"
#include "machines/machine_tests.h"
#include "machines/openmsx_places.h"
#include "machines/system_roms.h"

#include "drive_machine_home.h"
#include "saved_variable.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

#include <sys/stat.h>

namespace fern {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::slurp;
using test::writeFile;

// Wraps info and device elements into a whole machine description with the DOCTYPE openMSX uses.
std::string description(const std::string& info, const std::string& devices)
{
    return "<?xml version=\"1.0\" ?>\n<!DOCTYPE msxconfig SYSTEM 'msxconfig2.dtd'>\n<msxconfig><info>" + info +
           "</info><devices>" + devices + "</devices></msxconfig>";
}

// Only a disk controller inside <devices> counts as a drive. A description that cannot be read
// gets a problem naming why.
TEST(MachineFile, ReadsWhatTheWindowShowsAndMarksWhatItCannotRead)
{
    const std::string info = "<manufacturer>Philips</manufacturer><code>NMS 8250</code>"
                             "<release_year>1986</release_year><type>MSX2</type>";
    const std::string ppi = "<PPI id=\"ppi\"><keyboard_type>int</keyboard_type></PPI>";
    struct Case {
        const char* name;
        std::string bytes;
        const char* generation;
        bool drive;
        const char* keyboard;
        const char* problem; // the start of the problem, "" for none
    };
    // The "cut short" case keeps only the first 150 characters. The entity case expands to 4096
    // letters if entities are followed, yet it must still give "no <type>".
    const Case cases[] = {
        {"a drive in a sub-slot", description(info, ppi + "<primary slot=\"3\"><secondary slot=\"3\"><WD2793 id=\"FDC\">"
                                                          "<drives>1</drives></WD2793></secondary></primary>"),
         "MSX2", true, "int", ""},
        {"no disk controller", description(info, ppi), "MSX2", false, "int", ""},
        {"a controller named outside the devices", description(info + "<TC8566AF/>", ppi), "MSX2", false, "int", ""},
        {"another controller", description("<type>MSXturboR</type>", "<TC8566AF id=\"FDC\"/>"), "MSXturboR", true, "",
         ""},
        {"an end tag naming another element, as openMSX's own files have",
         description(info, "<MSX-MUSIC-WX id=\"m\"></MSX-MUSIC><3bitrgboutput/>" + ppi + "<WD2793/>"), "MSX2", true, "int",
         ""},
        {"cut short before its type", description(info, ppi).substr(0, 150), "", false, "", "no <type>"},
        {"not a machine", "<settings><type>MSX2</type></settings>", "", false, "", "not an openMSX machine"},
        {"no type", description("<code>X</code>", "<WD2793/>"), "", false, "", "no <type>"},
        {"an entity blown up",
         "<!DOCTYPE msxconfig [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><msxconfig><info><type>&c;</type></info></msxconfig>",
         "", false, "", "no <type>"},
        {"empty", "", "", false, "", "not XML"},
    };
    for (const Case& c : cases) {
        const machines::MachineFile machine = machines::readMachineFile("M", c.bytes);
        // Only the problem's start is compared, so the text after it may name details.
        EXPECT_EQ(machine.problem.substr(0, std::string(c.problem).size()), c.problem) << c.name << ": " << machine.problem;
        EXPECT_EQ(machine.problem.empty(), std::string(c.problem).empty()) << c.name;
        if (machine.problem.empty()) {
            EXPECT_EQ(machine.generation, c.generation) << c.name;
            EXPECT_EQ(machine.keyboard, c.keyboard) << c.name;
        }
        // hasDrive is checked even when there is a problem; every case with a problem expects
        // false.
        EXPECT_EQ(machine.hasDrive, c.drive) << c.name;
    }
}

TEST(MachineFile, EveryDescriptionDebiansOpenMsxShipsIsRead)
{
    // Reads the machine descriptions installed on the test system, so this test needs openMSX
    // installed there.
    const auto all = machines::listMachines({{"/usr/share/openmsx/machines", false}});
    ASSERT_GE(all.size(), 200u);
    int drives = 0;
    for (const auto& machine : all) {
        EXPECT_EQ(machine.problem, "") << machine.path;
        EXPECT_FALSE(machine.generation.empty()) << machine.path;
        drives += machine.hasDrive;
    }
    // Debian's openMSX 18: 69 machines name a floppy disk controller among their devices.
    EXPECT_GE(drives, 60);
    const auto find = [&](const std::string& name) {
        return *std::find_if(all.begin(), all.end(), [&](const auto& m) { return m.name == name; });
    };
    EXPECT_FALSE(find("C-BIOS_MSX2").hasDrive);
    EXPECT_TRUE(find("Philips_NMS_8250").hasDrive);
    EXPECT_EQ(find("Philips_NMS_8250").maker, "Philips");
    EXPECT_EQ(find("Philips_NMS_8250").year, "1986");
    EXPECT_EQ(find("Sony_HB-F1XD").keyboard, "jp_jis");
}

// A folder named like a description, a FIFO, and a file one byte over MachineFileLimit are each
// listed with a problem. The missing folder adds no entry, hence 3.
TEST(MachineFile, AFolderEntryThatIsNoReadableFileIsListedWithItsProblem)
{
    const fs::path folder = test::scratchFolder("machines");
    fs::create_directories(folder / "Folder.xml");
    ASSERT_EQ(::mkfifo((folder / "Fifo.xml").c_str(), 0600), 0);
    writeFile(folder / "Huge.xml", std::string(machines::MachineFileLimit + 1, ' '));
    const auto all = machines::listMachines({{folder.string(), true}, {(folder / "missing").string(), true}});
    ASSERT_EQ(all.size(), 3u);
    for (const auto& machine : all)
        EXPECT_EQ(machine.problem.rfind("cannot be read (", 0), 0u) << machine.name << ": " << machine.problem;
    fs::remove_all(folder);
}

// withChoice changes only the machine name on the row with the chosen type and frequency.
TEST(MachineChoice, AChoiceReplacesOnlyItsRowsMachine)
{
    struct Case {
        const char* name;
        std::string before;
        machines::Row row;
        std::string after;
    };
    // Trailing spaces, CRLF line ends, notes and blank lines stay as they were. A missing row is
    // appended after a newline, and a row behind '#' is left as a note.
    const Case cases[] = {
        {"notes and blanks kept", "# mine\nMSX1  50Hz C-BIOS_MSX1\nMSX2  50Hz C-BIOS_MSX2  \n\n",
         {"MSX2", 50, "Philips_NMS_8250"}, "# mine\nMSX1  50Hz C-BIOS_MSX1\nMSX2  50Hz Philips_NMS_8250  \n\n"},
        {"line ends kept", "MSX2 50Hz A\r\nMSX2 60Hz B\r\n", {"MSX2", 60, "Sony_HB-F1XD"},
         "MSX2 50Hz A\r\nMSX2 60Hz Sony_HB-F1XD\r\n"},
        {"a row the file lacks is added", "# only a note", {"MSX2+", 60, "Sony_HB-F1XDJ"},
         "# only a note\nMSX2+ 60Hz Sony_HB-F1XDJ\n"},
        {"a commented row stays a note", "# MSX2 50Hz Old\n", {"MSX2", 50, "New"}, "# MSX2 50Hz Old\nMSX2 50Hz New\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(machines::withChoice(c.before, c.row), c.after) << c.name;
        // Reading the result back must find the chosen row.
        const auto rows = machines::readRows(c.after);
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const auto& r) {
            return r.type == c.row.type && r.frequency == c.row.frequency && r.machine == c.row.machine;
        })) << c.name;
    }
}

// A test home: OPENMSX_HOME points at a scratch folder for the test's length.
class TestHome : public ::testing::Test {
protected:
    // Members are built before the body runs, so `saved` is constructed before OPENMSX_HOME is
    // changed.
    TestHome() : home(test::scratchFolder("machines-home")), saved("OPENMSX_HOME")
    {
        ::setenv("OPENMSX_HOME", home.c_str(), 1);
    }
    // Removes the scratch home when each test ends.
    ~TestHome() override { fs::remove_all(home); }
    fs::path home;
    test::SavedVariable saved;
};

// A path inside HOME is shown with "~". "/home/pe" only shares a prefix with "/home/p", so it is
// shown whole.
TEST_F(TestHome, AMessageNamesThePlayersSystemRomFolderWhereOpenMsxLooks)
{
    const test::SavedVariable savedHome("HOME");
    const struct {
        const char* home;
        const char* openMsxHome; // none: unset
        std::string shown;
    } cases[] = {
        {"/home/p", nullptr, "~/.openMSX/share/systemroms"},
        {"/home/p", "/home/p/emu", "~/emu/share/systemroms"},
        {"/home/p", "/home/pe", "/home/pe/share/systemroms"},
        {"/home/p", "/data/openMSX", "/data/openMSX/share/systemroms"},
    };
    for (const auto& c : cases) {
        ::setenv("HOME", c.home, 1);
        if (c.openMsxHome)
            ::setenv("OPENMSX_HOME", c.openMsxHome, 1);
        else
            ::unsetenv("OPENMSX_HOME");
        EXPECT_EQ(machines::shownSystemRoms(), c.shown) << c.home << " " << (c.openMsxHome ? c.openMsxHome : "-");
    }
}

// Kept answers are tied to a fingerprint of the openMSX program and the system ROM and machine
// folders.
TEST_F(TestHome, KeptAnswersHoldUntilTheSystemRomFoldersChange)
{
    const std::string answers = (home / "machines-tested.txt").string();
    writeFile(home / "share" / "systemroms" / "mine.rom", std::string(32768, 'a'));
    const std::string before = machines::currentFingerprint("/usr/bin/openmsx");
    // The tab inside B's reason is read back as a space.
    ASSERT_TRUE(machines::keepAnswers(answers, before, {{"A", {true, ""}}, {"B", {false, "no ROM\tfor B"}}}));
    const auto kept = machines::readAnswers(answers, before);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->answers.at("A").canRun);
    EXPECT_EQ(kept->answers.at("B").reason, "no ROM for B");
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // The changes pile up, so each fingerprint is compared with the one just before it.
    const Change changes[] = {
        {"a file added", [&] { writeFile(home / "share" / "systemroms" / "sub" / "more.rom", "x"); }},
        {"a file grown", [&] { writeFile(home / "share" / "systemroms" / "mine.rom", std::string(32769, 'a')); }},
        {"a file renamed", [&] { fs::rename(home / "share/systemroms/mine.rom", home / "share/systemroms/m.rom"); }},
        {"a machine added", [&] { writeFile(home / "share" / "machines" / "New.xml", "<msxconfig/>"); }},
    };
    std::string previous = before;
    for (const Change& change : changes) {
        change.make();
        const std::string now = machines::currentFingerprint("/usr/bin/openmsx");
        // A changed fingerprint must make the kept answers unreadable, so the machines get asked
        // again.
        EXPECT_NE(now, previous) << change.name;
        EXPECT_FALSE(machines::readAnswers(answers, now)) << change.name;
        previous = now;
    }
}

TEST_F(TestHome, TwoLaunchersKeepingAnswersAtOnceLoseNone)
{
    const std::string answers = (home / "machines-tested.txt").string();
    std::vector<std::thread> writers;
    // Two threads each keep 50 answers under their own keys in the same file.
    for (int writer = 0; writer < 2; ++writer)
        writers.emplace_back([&, writer] {
            for (int i = 0; i < 50; ++i)
                machines::keepAnswers(answers, "f", {{std::to_string(writer) + "-" + std::to_string(i), {true, ""}}});
        });
    for (auto& writer : writers)
        writer.join();
    // All 100 keys survive, so each keepAnswers adds to what the other thread wrote instead of
    // replacing it.
    EXPECT_EQ(machines::readAnswers(answers, "f")->answers.size(), 100u);
}

// Runs the installed openMSX with the test home. The Philips machine needs ROMs the home lacks,
// while the C-BIOS machine does not.
TEST_F(TestHome, OpenMsxSaysWhichMachinesCanRunHereAndWhyNot)
{
    // The drive machine is written into the test home, so it is listed from the player's own
    // folder.
    test::writeDriveMachine(home);
    const auto all = machines::listMachines(machines::machineFolders());
    const auto mine = std::find_if(all.begin(), all.end(), [](const auto& m) { return m.name == test::DriveMachine; });
    ASSERT_NE(mine, all.end());
    EXPECT_TRUE(mine->hasDrive && mine->ownFolder);
    EXPECT_EQ(mine->generation, "MSX2");
    const auto answers = machines::testMachines({test::DriveMachine, "Philips_NMS_8250", "C-BIOS_MSX1", "No_Such"},
                                                {"/usr/bin/openmsx", 2, 5s, std::nullopt});
    EXPECT_TRUE(answers.at(test::DriveMachine).canRun);
    EXPECT_TRUE(answers.at("C-BIOS_MSX1").canRun);
    EXPECT_FALSE(answers.at("Philips_NMS_8250").canRun);
    // openMSX's words, without the machine's name the window shows beside them.
    EXPECT_EQ(answers.at("Philips_NMS_8250").reason.rfind("Couldn't find ROM file for \"MSX BIOS with BASIC ROM\"", 0), 0u)
        << answers.at("Philips_NMS_8250").reason;
    EXPECT_FALSE(answers.at("No_Such").canRun);
}

TEST_F(TestHome, AnOpenMsxThatIsMissingFailsOrHangsGivesAReasonWithoutAWait)
{
    // Writes a shell script into the home that only its owner may run, and returns its path.
    const auto script = [&](const std::string& name, const std::string& body) {
        writeFile(home / name, "#!/bin/sh\n" + body + "\n");
        fs::permissions(home / name, fs::perms::owner_all);
        return (home / name).string();
    };
    struct Case {
        const char* name;
        std::string program, reason;
    };
    // An empty program means openMSX is not installed, and a path to nothing means it could not be
    // started. The "refuses" reason comes from the fatal error line, not the warning before it.
    // The "hangs" script sleeps 30 s against a 300 ms limit.
    const Case cases[] = {
        {"not installed", "", "openMSX is not installed"},
        {"gone since", (home / "gone").string(), "could not be started"},
        {"refuses", script("refuses", "echo warning: noise; echo 'Fatal error: no ROM for M'; exit 1"), "no ROM for M"},
        {"hangs", script("hangs", "exec sleep 30"), "openMSX gave no answer within 0.3 s"},
    };
    for (const Case& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const auto answers = machines::testMachines({"M", "N", "O"}, {c.program, 3, 300ms, std::nullopt});
        // Well under the script's 30 s sleep, so a hanging openMSX is stopped rather than waited
        // for.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << c.name;
        // Every machine asked gets an answer, even when openMSX never started.
        ASSERT_EQ(answers.size(), 3u) << c.name;
        EXPECT_FALSE(answers.at("M").canRun) << c.name;
        EXPECT_NE(answers.at("M").reason.find(c.reason), std::string::npos) << c.name << ": " << answers.at("M").reason;
    }
}

// The advice is for MSX2 at 50 Hz. With no machines.txt the choice is C-BIOS_MSX2, which has no
// drive.
TEST_F(TestHome, TheBrainBoxLineSaysWhatADiskGameRunsOnBeforeAnyLaunch)
{
    test::writeDriveMachine(home);
    const std::string folder = (home / "emulator").string() + "/";
    const std::string program = "/usr/bin/openmsx";
    const std::string fingerprint = machines::currentFingerprint(program);
    const std::string answers = folder + machines::AnswersFileName;
    fs::create_directories(home / "emulator");
    struct Case {
        const char* name;
        std::string machines;
        std::map<std::string, machines::Answer> kept;
        std::string line;
    };
    const Case cases[] = {
        {"nothing asked yet", "", {},
         "Disk game: C-BIOS_MSX2 has no disk drive; the emulator looks for a machine with one that can run "
         "(Emulator > Machines… shows them)"},
        {"the drive machine can run", "", {{test::DriveMachine, {true, ""}}, {"Philips_NMS_8250", {false, "no ROM"}}},
         std::string("Disk game: C-BIOS_MSX2 has no disk drive, so it runs on ") + test::DriveMachine},
        {"none can", "# mine\nMSX2 50Hz C-BIOS_MSX2\n", {{test::DriveMachine, {false, "no ROM"}}},
         "Disk game: C-BIOS_MSX2 has no disk drive, nor can any machine with one tested so far run here: add your "
         "own system ROMs in Emulator > Machines…"},
        {"the chosen machine has a drive", std::string("MSX2 50Hz ") + test::DriveMachine + "\n", {}, ""},
    };
    for (const Case& c : cases) {
        // Both files are removed first, so no case sees the answers or choice left by the one
        // before.
        fs::remove(answers);
        fs::remove(folder + "machines.txt");
        if (!c.kept.empty())
            machines::keepAnswers(answers, fingerprint, c.kept);
        if (!c.machines.empty())
            writeFile(folder + "machines.txt", c.machines);
        // When the chosen machine has a drive, no line is shown.
        EXPECT_EQ(machines::diskAdvice(folder, "MSX2", 50, program), c.line) << c.name;
    }
}

// The chosen machine is C-BIOS_MSX2 with no drive and keyboard "int". Among machines with a drive
// that can run, the player's own come first, then the same keyboard, then the name. The next
// generation up is taken only when none in the same generation can run.
TEST(DriveMachine, TheSameGenerationFirstThenTheNearestAbovePlayersOwnFirst)
{
    using machines::MachineFile;
    const auto machine = [](std::string name, std::string generation, bool drive, bool own = false,
                            std::string keyboard = "int") {
        MachineFile m;
        m.name = std::move(name);
        m.generation = std::move(generation);
        m.hasDrive = drive;
        m.ownFolder = own;
        m.keyboard = std::move(keyboard);
        return m;
    };
    const std::vector<MachineFile> all{machine("A2", "MSX2", true, false, "jp_jis"), machine("B2", "MSX2", true),
                                       machine("C2", "MSX2", true, true, "gb"),       machine("D2", "MSX2", false),
                                       machine("E2p", "MSX2+", true),           machine("F1", "MSX", true)};
    const MachineFile chosen = machine("C-BIOS_MSX2", "MSX2", false);
    const machines::Answer yes{true, ""}, no{false, "no ROM"};
    struct Case {
        const char* name;
        std::map<std::string, machines::Answer> answers;
        std::optional<std::string> taken;
    };
    // In the first case C2 wins despite its "gb" keyboard, because it is the player's own. When C2
    // cannot run, B2's "int" keyboard beats A2's "jp_jis". D2 has no drive and F1 is MSX1, so only
    // E2p is left in the fourth case.
    const Case cases[] = {
        {"the player's own first", {{"A2", yes}, {"B2", yes}, {"C2", yes}, {"E2p", yes}}, "C2"},
        {"then the same keyboard", {{"A2", yes}, {"B2", yes}, {"C2", no}}, "B2"},
        {"then by name", {{"A2", yes}}, "A2"},
        {"a machine without a drive never", {{"D2", yes}, {"F1", yes}, {"E2p", yes}}, "E2p"},
        {"never a generation below", {{"F1", yes}}, std::nullopt},
        {"no answers", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(machines::driveMachineFor(chosen, all, c.answers), c.taken) << c.name;
}

// The cases run in order, and each depends on what the earlier ones copied.
TEST_F(TestHome, SystemRomsAreCopiedNeverOverAFileAndNeverMoved)
{
    const fs::path mine = home / "mine";
    const std::string folder = machines::userSystemRoms();
    writeFile(mine / "bios.rom", "first");
    writeFile(mine / "other" / "bios.rom", "second");
    writeFile(mine / "disk.zip", "PK zipped");
    writeFile(mine / "huge.rom", std::string(machines::SystemRomLimit + 1, 'h'));
    ASSERT_EQ(::mkfifo((mine / "fifo.rom").c_str(), 0600), 0);
    struct Case {
        std::string source, said, target, bytes;
    };
    // Copying the same bios.rom again finds it already there. A different bios.rom gets the next
    // name, bios-2.rom. A file over SystemRomLimit or a FIFO is refused with its reason.
    const Case cases[] = {
        {(mine / "bios.rom").string(), "bios.rom: copied to " + folder + "/bios.rom", "bios.rom", "first"},
        {(mine / "bios.rom").string(), "bios.rom: already there as " + folder + "/bios.rom", "bios.rom", "first"},
        {(mine / "other" / "bios.rom").string(), "bios.rom: copied to " + folder + "/bios-2.rom", "bios-2.rom", "second"},
        {(mine / "disk.zip").string(), "disk.zip: copied to " + folder + "/disk.zip", "disk.zip", "PK zipped"},
        {(mine / "huge.rom").string(), "huge.rom: not copied (File too large)", "", ""},
        {(mine / "fifo.rom").string(), "fifo.rom: not copied (", "", ""},
    };
    for (const Case& c : cases) {
        const std::string said = machines::copySystemRom(c.source, folder);
        EXPECT_EQ(said.substr(0, c.said.size()), c.said) << said;
        if (!c.target.empty()) {
            EXPECT_EQ(slurp(fs::path(folder) / c.target), c.bytes) << c.said;
        }
        // symlink_status checks the source itself, so it must still exist after its copy: nothing
        // is moved.
        EXPECT_TRUE(fs::exists(fs::symlink_status(c.source))) << c.source;
    }
    EXPECT_EQ(slurp(mine / "bios.rom"), "first");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++files;
    // Only bios.rom, bios-2.rom and disk.zip are there. The refused copies left nothing behind.
    EXPECT_EQ(files, 3u); // no copy left half-way
}

} // namespace
} // namespace fern
