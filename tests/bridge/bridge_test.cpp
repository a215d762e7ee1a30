// The emulator bridge as the program it is, on a scratch application directory whose path holds
// a blank: its translation of option lines (dry run), its failures, and real openMSX and DOSBox;
// and its option-line split on its own.
#include "bridge/bridge.h"
#include "bridge/launch_file_reader.h"
#include "bridge/openmsx_items.h"
#include "bridge/option_line.h"
#include "library/game_file.h"
#include "platform/native/file_hash.h"
#include "platform/native/find_program.h"
#include "platform/native/xml_software_database.h"
#include "platform/native/posix_process_launcher.h"
#include "platform/std_file_system.h"

#include "../library/archives.h"

#include "drive_machine_home.h"
#include "scratch_files.h"

#include "options/save_states.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fern {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::slurp;
// Inside this namespace the name hides POSIX ::write from unistd.h, so every unqualified write
// call in these tests reaches the scratch-file helper and never the system call.
constexpr auto write = test::writeFile;

// Every "{A}" (the application directory) and "{G}" (the games folder) in `text` filled in.
std::string filled(std::string text, const std::string& app, const std::string& games)
{
    // Each search restarts just past the inserted value, so text a value brings in is never
    // scanned again for the same mark, and a path that itself holds "{A}" cannot loop. The "{G}"
    // pass runs after the "{A}" pass and over its result.
    for (auto [mark, value] : {std::pair<std::string, std::string>{"{A}", app}, {"{G}", games}})
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    return text;
}

// One finished run of the bridge as bridge() reports it.
struct Outcome {
    // -1 when the bridge did not end through exit, and also when it exited with 255, because
    // bridge() uses 255 to mean "ended by a signal".
    int status = -1;
    // Read back from a scratch file that the child's stdout was sent to; stderr is inherited and
    // is not captured.
    std::string output; // stdout alone
};

// Each test gets a fresh scratch tree whose application and games folders both have a blank in
// their names, a copy of the bridge under the application's emulator folder, and two empty default
// drive images. The destructor removes the whole tree.
class Bridge : public ::testing::Test {
protected:
    // The blanks in "front end" and "my games" mean that every filled-in path contains a space, so
    // any expectation that passes proves the bridge did not split that path on whitespace.
    Bridge()
    {
        root = test::scratchFolder("bridge");
        app = root / "front end";
        games = root / "my games";
        fs::create_directories(app / "emulator");
        fs::create_directories(games);
        // The tests read the bridge's log, machines.txt, machines-tested.txt and launch.json from
        // app/emulator, beside this copy.
        fs::copy_file(FERN_BRIDGE, app / "emulator" / "fern-bridge");
        // These are the images that every option line names after -diska and -diskb. The expected
        // dry-run outputs never list them.
        write(app / "disks" / "drivea.dsk", "");
        write(app / "disks" / "driveb.dsk", "");
    }
    // remove_all also takes the FIFO, the symlinks and the folders that some tests create.
    ~Bridge() override { fs::remove_all(root); }

    // Runs the bridge in the games folder with `arguments`, `path` replacing $PATH when given, and
    // waits for it and for every process it leaves behind (its checker beside openMSX): a process
    // in between adopts them and ends with the bridge's status after the last has ended.
    Outcome bridge(const std::vector<std::string>& arguments, const char* path = nullptr)
    {
        // One output file is shared by all runs; O_TRUNC below empties it each time, so an earlier
        // run's output never mixes in.
        const fs::path out = root / "stdout";
        const std::string program = (app / "emulator" / "fern-bridge").string();
        // This is a double fork. The middle process becomes a subreaper so it can collect the
        // bridge's descendants, and the test process only ever waits on that middle process.
        const pid_t reaper = ::fork();
        if (reaper == 0) {
            ::prctl(PR_SET_CHILD_SUBREAPER, 1);
            const pid_t pid = ::fork();
            if (pid == 0) {
                // Mode 0644 only applies when the file is created; the same file is reused across
                // runs.
                const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                ::dup2(file, STDOUT_FILENO);
                // The bridge runs inside the games folder, so relative tape names such as
                // "msx.cas" and "my tape.cas" resolve there.
                if (::chdir(games.c_str()) != 0)
                    ::_exit(127);
                // A null path keeps the inherited PATH. A scratch PATH lets a test put a wrapper
                // script named openmsx in front of the real one, or hide it entirely.
                if (path)
                    ::setenv("PATH", path, 1);
                ::setenv("OPENMSX_HOME", (root / "openmsx home").c_str(), 1);
                // argv[0] is the copied program's path. The const_cast only satisfies execv's
                // signature, and the strings live until exec replaces the image or _exit runs.
                std::vector<char*> argv{const_cast<char*>(program.c_str())};
                for (const auto& argument : arguments)
                    argv.push_back(const_cast<char*>(argument.c_str()));
                // execv requires a null-terminated argument vector.
                argv.push_back(nullptr);
                ::execv(program.c_str(), argv.data());
                ::_exit(127);
            }
            // The bridge's own status is collected first, so it is not lost among the statuses of
            // the adopted processes.
            int wait = 0;
            ::waitpid(pid, &wait, 0);
            // This keeps reaping adopted descendants until wait fails with no children left; a
            // wait that was interrupted by a signal is simply retried.
            while (::wait(nullptr) > 0 || errno == EINTR) {
            }
            ::_exit(WIFEXITED(wait) ? WEXITSTATUS(wait) : 255);
        }
        // Returning from this wait means the bridge and every process it left behind have already
        // ended.
        int wait = 0;
        ::waitpid(reaper, &wait, 0);
        const int status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
        // 255 is mapped to -1, so a bridge killed by a signal can never be mistaken for a real
        // exit status.
        return {status == 255 ? -1 : status, slurp(out)};
    }

    // Both values end in "/" because the marks in the tests are written directly before the next
    // name, as in "{A}disks/drivea.dsk".
    std::string fill(const std::string& text) const { return filled(text, app.string() + "/", games.string() + "/"); }
    // Writes the option file the launcher would write, its line with the places filled in.
    std::string optionFile(const std::string& line)
    {
        // The line ends in CR LF. Because the expected arguments carry no stray CR, the bridge has
        // to drop both characters.
        write(app / "FERN.CFG", fill(line) + "\r\n");
        // The leading "@" marks the argument as the path of an option file; the failure tests use
        // the same form for /dev/zero and for a FIFO.
        return "@" + (app / "FERN.CFG").string();
    }

    // Both app and games lie under root, so the destructor's single remove_all clears everything.
    fs::path root, app, games;
};

// Every expected argument list has this pair right after the media arguments.
const std::string settingsWith = "-command\nset save_settings_on_exit off\n";

TEST_F(Bridge, TranslatesTheOptionLineIntoOpenMsxArguments)
{
    // The first two ROMs are larger than 32 KB and small.rom is not. For that reason, case four
    // below (small.rom in slot 2 behind "-rom 0,2") expects no -romtype.
    write(games / "Knight Mare.rom", std::string(128 * 1024, '\0'));
    write(games / "B side.ROM", std::string(64 * 1024, '\0'));
    write(games / "small.rom", std::string(16 * 1024, '\0'));
    write(games / "Disk Game.dsk", "");
    write(games / "my tape.cas", "");
    // These are the default drive images that most lines carry; a dry run leaves them out of its
    // output.
    const std::string drives = " -diska {A}disks/drivea.dsk -diskb {A}disks/driveb.dsk";
    // machines is the text of machines.txt, with empty meaning there is no file; arguments is the
    // dry run's expected stdout, one argument per line, with the marks still in place.
    struct Case {
        const char* name;
        std::string line, machines, arguments;
    };
    // The volume mapping can be read off these cases: "-volume 15" gives master_volume 100 and
    // "-volume 0" gives 0, while a line without -volume gets 67. "-msx1" picks C-BIOS_MSX1_BR,
    // "-msx2+" picks C-BIOS_MSX2+, and any other line picks C-BIOS_MSX2.
    const Case cases[] = {
        {"slots empty, MSX2 at volume 15",
         drives + " -rom 0,0 -sq 5 -volume 15 -video 0 -scc 0 -chipset 255 -sound 255 -tape msx.cas -verbose 0", "",
         "-machine\nC-BIOS_MSX2\n" + settingsWith + "-command\nset master_volume 100\n-command\nset limitsprites off\n"},
        {"a large ROM as MSX1 at 60 Hz, 150 %, sprites limited",
         "{G}Knight Mare.rom" + drives +
             " -msx1 -rom 2,5 -cpuspeed 150 -sq 3 -video 2 -fmpac 3 -scc 1 -ifreq 60 -ram 32 -vram 16 -sprite 1 "
             "-adjust 3 -chipset 2 -modeswitch 1 -sync 1 -sound 3 -tape msx.cas -verbose 0",
         "",
         "-machine\nC-BIOS_MSX1_BR\n-carta\n{G}Knight Mare.rom\n-romtype\n2\n-extb\nslotexpander\n-ext\nram512k\n"
         "-ext\nscc\n" +
             settingsWith +
             "-command\nset z80_freq_locked off\n-command\nset z80_freq 5369317\n-command\nset resampler blip\n"
             "-command\nset master_volume 67\n-command\nset scale_factor 2\n-command\nset limitsprites on\n"
             "-command\nset maxframeskip 0\n"},
        {"both slots with blanks, -1 mappers, drive B ending in a blank",
         "{G}Knight Mare.rom {G}B side.ROM -diska {A}disks/drivea.dsk -diskb {A}disks/driveb.dsk  -msx2+ -rom -1,-1 "
         "-volume 0 -tape msx.cas -verbose 0",
         "",
         "-machine\nC-BIOS_MSX2+\n-carta\n{G}Knight Mare.rom\n-cartb\n{G}B side.ROM\n" + settingsWith +
             "-command\nset master_volume 0\n-command\nset limitsprites off\n"},
        {"slot 1 empty, a plain ROM keeps its own mapper, a tape that is there",
         " {G}small.rom" + drives + " -rom 0,2 -cpuspeed 99 -tape my tape.cas -verbose 0", "",
         "-machine\nC-BIOS_MSX2\n-cartb\n{G}small.rom\n-cassetteplayer\nmy tape.cas\n" + settingsWith +
             "-command\nset z80_freq_locked off\n-command\nset z80_freq 3543749\n-command\nset master_volume 67\n"
             "-command\nset limitsprites off\n"},
        {"a disk game beside a cartridge on C-BIOS",
         "{G}small.rom -diska {G}Disk Game.dsk -diskb {A}disks/driveb.dsk -rom 0,0 -tape msx.cas -verbose 0", "",
         "-machine\nC-BIOS_MSX2\n-carta\n{G}small.rom\n" + settingsWith +
             "-command\nset master_volume 67\n-command\nset limitsprites off\n"},
        {"a disk game on the player's own machine",
         " -diska {G}Disk Game.dsk -diskb {A}disks/driveb.dsk -rom 0,0 -tape msx.cas -verbose 0",
         "# mine\nMSX2 50Hz Philips_NMS_8250\n",
         "-machine\nPhilips_NMS_8250\n-diska\n{G}Disk Game.dsk\n" + settingsWith +
             "-command\nset master_volume 67\n-command\nset limitsprites off\n"},
    };
    // Each case starts without a machine file, so one case's machines.txt never carries over into
    // the next.
    for (const Case& c : cases) {
        fs::remove(app / "emulator" / "machines.txt");
        if (!c.machines.empty())
            write(app / "emulator" / "machines.txt", c.machines);
        // optionFile rewrites FERN.CFG for every case; it must be called before bridge() so the
        // "@" argument names the current line.
        const Outcome outcome = bridge({"--dry-run", optionFile(c.line)});
        EXPECT_EQ(outcome.status, 0) << c.name;
        // The expected text is filled in only at this point, so the cases above can stay
        // independent of the scratch paths.
        EXPECT_EQ(outcome.output, fill(c.arguments)) << c.name;
    }
}

// A disk game with the C-BIOS MSX2 chosen, which has no drive, runs on the test home's machine
// with one: found by asking openMSX, then from the kept answers without asking.
TEST_F(Bridge, ADiskGameFindsAMachineWithADriveThatCanRun)
{
    // This writes the drive machine into the scratch home that the bridge's openMSX sees through
    // OPENMSX_HOME.
    test::writeDriveMachine(root / "openmsx home");
    write(games / "Disk Game.dsk", std::string(737280, '\0'));
    const std::string line = " -diska {G}Disk Game.dsk -diskb {A}disks/driveb.dsk -rom 0,0 -tape msx.cas -verbose 0";
    // This file holds the kept answers; the loop below expects the first pass to create it and the
    // second pass to leave it alone.
    const fs::path answers = app / "emulator" / "machines-tested.txt";
    for (const char* kept : {"without kept answers", "from the kept answers"}) {
        // On the first pass the file does not exist and before stays at the epoch. It is only
        // compared on the second pass, after the first pass has written the file.
        const auto before = fs::exists(answers) ? fs::last_write_time(answers) : fs::file_time_type{};
        const Outcome outcome = bridge({"--dry-run", optionFile(line)});
        EXPECT_EQ(outcome.status, 0) << kept;
        EXPECT_EQ(outcome.output, fill(std::string("-machine\n") + test::DriveMachine + "\n-diska\n{G}Disk Game.dsk\n" +
                                       settingsWith + "-command\nset master_volume 67\n-command\nset limitsprites off\n"))
            << kept;
        // This is an ASSERT because the mtime comparison on the next pass would be meaningless
        // without the file.
        ASSERT_TRUE(fs::exists(answers)) << kept;
        if (kept == std::string("from the kept answers")) {
            // An unchanged write time is the only sign the test has that openMSX was not run again
            // for this answer.
            EXPECT_EQ(fs::last_write_time(answers), before) << "openMSX was asked again";
        }
    }
    // The kept answer is a tab-separated line that starts with "yes" and names the machine.
    EXPECT_NE(slurp(answers).find(std::string("yes\t") + test::DriveMachine + "\n"), std::string::npos);

    // And for real: openMSX starts the disk on that machine, drawing nothing, for two emulated seconds.
    const auto openmsx = findProgram("openmsx");
    ASSERT_TRUE(openmsx);
    // Calls that carry -testconfig pass straight through, so the check runs as the real program
    // would run it. Any other call gets no renderer, no throttle and an exit after two emulated
    // seconds. The blanks padded around $* let the pattern match -testconfig as a whole word at
    // either end.
    write(root / "bin" / "openmsx", "#!/bin/sh\ncase \" $* \" in *\" -testconfig \"*) exec '" + *openmsx +
                                        "' \"$@\";; esac\nexec '" + *openmsx +
                                        "' \"$@\" -command 'set renderer none' -command 'set throttle off' "
                                        "-command 'after time 2 exit'\n");
    // The wrapper must be executable to be found through PATH.
    fs::permissions(root / "bin" / "openmsx", fs::perms(0755));
    // The scratch bin folder goes first, so the wrapper shadows the real openMSX, which it then
    // calls by full path.
    const std::string path = (root / "bin").string() + ":" + std::getenv("PATH");
    // Without --dry-run, the bridge really starts openMSX through the wrapper.
    EXPECT_EQ(bridge({optionFile(line)}, path.c_str()).status, 0);
    const std::string log = slurp(app / "emulator" / "bridge.log");
    EXPECT_NE(log.find(std::string(" -machine ") + test::DriveMachine + " -diska "), std::string::npos) << log;
    // "Said:" lines in the log hold the note that the bridge gives the player about the machine it
    // picked.
    EXPECT_NE(log.find(std::string("\nSaid: Disk runs on ") + test::DriveMachine + ": C-BIOS_MSX2 has no disk drive. "),
              std::string::npos)
        << log;
}

// Launch files carry every string as lowercase hex, two digits per byte with the high half first;
// for example, byte 0xE9 becomes "e9". The byte is read as unsigned char, so values from 0x80
// upward shift as 0 to 255.
std::string hex(const std::string& bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes)
        text += {Digits[byte >> 4], Digits[byte & 0xF]};
    return text;
}

TEST_F(Bridge, TheLaunchFileGivesThePathsAndTheTypesOriginWhenItsLineIsTheOptionFiles)
{
    // The two blanks inside the name would be lost by any split on whitespace that rejoined words
    // with single blanks.
    write(games / "Knight  Mare.rom", std::string(128 * 1024, '\0'));
    const std::string line = "{G}Knight  Mare.rom -diska {A}disks/drivea.dsk -diskb {A}disks/driveb.dsk  -rom 4,0 "
                             "-tape msx.cas -verbose 0";
    // copy is the option line as recorded in the launch file. The last case shows that a copy
    // differing by a single trailing blank makes the bridge ignore the launch file and fall back
    // to the line's "-rom 4,0".
    const auto launchFile = [&](const std::string& copy, const char* from, int type = 4) {
        return "{\"optionLine\": \"" + hex(fill(copy)) + "\", \"slot1\": {\"path\": \"" +
               hex(fill("{G}Knight  Mare.rom")) + "\", \"mapperFrom\": \"" + from + "\", \"mapperType\": " +
               std::to_string(type) +
               "}, \"slot2\": {\"path\": \"\", \"mapperFrom\": \"player\", \"mapperType\": 0}, \"diskA\": \"" +
               hex(fill("{A}disks/drivea.dsk")) + "\", \"diskB\": \"" + hex(fill("{A}disks/driveb.dsk")) +
               "\", \"tape\": \"" + hex("msx.cas") + "\"}";
    };
    struct Case {
        const char* name;
        std::string launch, slot;
    };
    // The outcomes here: a "guess" or "player" type is passed on, even a 2 that the line never
    // shows. A "database" or "emulator" origin gets no -romtype, leaving openMSX to choose. Type
    // 6, an unreadable launch file and a missing one all fall back to the line's 4.
    const Case cases[] = {
        {"a guessed type", launchFile(line, "guess"), "-carta\n{G}Knight  Mare.rom\n-romtype\n4\n"},
        {"the player's type", launchFile(line, "player"), "-carta\n{G}Knight  Mare.rom\n-romtype\n4\n"},
        {"the database's type", launchFile(line, "database"), "-carta\n{G}Knight  Mare.rom\n"},
        {"left to openMSX", launchFile(line, "emulator", -1), "-carta\n{G}Knight  Mare.rom\n"},
        {"a guessed type the line does not show", launchFile(line, "guess", 2),
         "-carta\n{G}Knight  Mare.rom\n-romtype\n2\n"},
        {"a type of no list", launchFile(line, "guess", 6), "-carta\n{G}Knight  Mare.rom\n-romtype\n4\n"},
        {"a copy one byte away", launchFile(line + " ", "database"), "-carta\n{G}Knight  Mare.rom\n-romtype\n4\n"},
        {"no launch file", "", "-carta\n{G}Knight  Mare.rom\n-romtype\n4\n"},
        {"not a launch file", "{\"optionLine\": 1}", "-carta\n{G}Knight  Mare.rom\n-romtype\n4\n"},
    };
    for (const Case& c : cases) {
        // The launch file is removed first, so the "no launch file" case really runs without one.
        fs::remove(app / "emulator" / "launch.json");
        if (!c.launch.empty())
            write(app / "emulator" / "launch.json", c.launch);
        const Outcome outcome = bridge({"--dry-run", optionFile(line)});
        EXPECT_EQ(outcome.status, 0) << c.name;
        EXPECT_EQ(outcome.output, fill("-machine\nC-BIOS_MSX2\n" + c.slot + settingsWith +
                                       "-command\nset master_volume 67\n-command\nset limitsprites off\n"))
            << c.name;
    }
}

TEST_F(Bridge, TheLaunchFilesResumeLoadsAndSavesOnlyStatesNamedAsOurs)
{
    const std::string line = " -diska {A}disks/drivea.dsk -diskb {A}disks/driveb.dsk -rom 0,0 -tape msx.cas -verbose 0";
    // stem names this launch's resume states and load names the state to resume; pool is passed as
    // "/moved here" and shows up as resumeScript's second argument in the expected output.
    const auto launchFile = [&](const std::string& stem, const std::string& load) {
        return "{\"optionLine\": \"" + hex(fill(line)) +
               "\", \"slot1\": {\"path\": \"\", \"mapperFrom\": \"player\", \"mapperType\": 0}, \"slot2\": {\"path\": "
               "\"\", \"mapperFrom\": \"player\", \"mapperType\": 0}, \"diskA\": \"" +
               hex(fill("{A}disks/drivea.dsk")) + "\", \"diskB\": \"" + hex(fill("{A}disks/driveb.dsk")) +
               "\", \"tape\": \"" + hex("msx.cas") + "\", \"resume\": {\"stem\": \"" + hex(stem) +
               "\", \"line\": \"\", \"gameStem\": \"" + hex("fern-00") + "\", \"game\": \"\", \"load\": \"" +
               hex(load) + "\", \"pool\": \"" + hex("/moved here") + "\"}}";
    };
    // commands is whatever the dry run should print after the settings, which is nothing when no
    // resume is used.
    struct Case { const char* name; std::string stem, load, commands; };
    // "Ours" means a name that starts with the game stem followed by "-resume-". That is why
    // "../../x" and "quicksave" get no commands at all, not even the autosave script. Resuming
    // adds a load script placed before the autosave script.
    const Case cases[] = {
        {"resumed", "fern-00-resume-11", "fern-00-resume-11-1796825100",
         "-command\n" + resumeScript("fern-00-resume-11-1796825100", "/moved here") + "\n-command\n" +
             autosaveScript("fern-00-resume-11", "fern-00-resume-") + "\n"},
        {"afresh", "fern-00-resume-11", "", "-command\n" + autosaveScript("fern-00-resume-11", "fern-00-resume-") + "\n"},
        {"no resume", "", "", ""},
        {"a name not ours", "../../x", "", ""},
        {"a state not ours", "fern-00-resume-11", "quicksave", ""},
    };
    for (const Case& c : cases) {
        write(app / "emulator" / "launch.json", launchFile(c.stem, c.load));
        const Outcome outcome = bridge({"--dry-run", optionFile(line)});
        // Only the output is checked here; the status check is left to the other dry-run tests.
        EXPECT_EQ(outcome.output, fill("-machine\nC-BIOS_MSX2\n" + settingsWith +
                                       "-command\nset master_volume 67\n-command\nset limitsprites off\n") +
                                      c.commands)
            << c.name;
    }
}

TEST_F(Bridge, AFailureIsLoggedAndEndsTheBridgeWithAnErrorStatus)
{
    write(games / "empty.rom", "");
    write(games / "Disk Game.dsk", "");
    // An empty folder used as the whole PATH, so no openmsx program can be found.
    const fs::path noPrograms = root / "no programs";
    fs::create_directories(noPrograms);
    const std::string drives = " -diska {A}disks/drivea.dsk -diskb {A}disks/driveb.dsk";
    struct Case {
        const char* name;
        std::string line, machines;
        const char* path;
        // Each part must appear in the log after filling; several short parts let the test skip
        // wording that depends on the system, such as where openMSX would be looked for.
        std::vector<std::string> reason;
    };
    // This includes the case of a disk on C-BIOS with no cartridge, which fails, whereas the first
    // test shows that the same disk beside a cartridge drops the disk and runs.
    const Case cases[] = {
        {"no option file", "", "", nullptr, {"The option file {A}FERN.CFG cannot be read"}},
        {"no openMSX", drives, "", noPrograms.c_str(), {"openMSX", "is not installed", "apt-get install openmsx cbios"}},
        {"no such machine", drives, "MSX2 50Hz No_Such_Machine\n", nullptr,
         {"openMSX refuses to start this game on the machine No_Such_Machine:\nFatal error:",
          "openMSX has no machine No_Such_Machine"}},
        {"a ROM openMSX refuses", "{G}empty.rom" + drives, "", nullptr,
         {"openMSX refuses to start this game on the machine C-BIOS_MSX2:\nFatal error: Error in \"ROM\""}},
        {"a disk game alone on C-BIOS", " -diska {G}Disk Game.dsk -diskb {A}disks/driveb.dsk", "", nullptr,
         {"The disk image {G}Disk Game.dsk needs a machine with a disk drive"}},
        {"a machine file it cannot read", drives, "MSX3 50Hz Future\n", nullptr,
         {"The machine file {A}emulator/machines.txt cannot be used: line 1"}},
    };
    for (const Case& c : cases) {
        fs::remove(app / "emulator" / "machines.txt");
        if (!c.machines.empty())
            write(app / "emulator" / "machines.txt", c.machines);
        // For the missing-file case the path is built without writing anything, and the file is
        // then removed in case an earlier run left one behind.
        const std::string file = c.line.empty() ? "@" + (app / "FERN.CFG").string() : optionFile(c.line);
        if (c.line.empty())
            fs::remove(app / "FERN.CFG");
        // No --dry-run is passed here, since several of these failures only show up once openMSX
        // is really asked.
        EXPECT_EQ(bridge({file}, c.path).status, 1) << c.name;
        const std::string log = slurp(app / "emulator" / "bridge.log");
        // rfind from position 0 is a starts-with test: the log is rewritten on each run and must
        // begin with "Failed: ".
        EXPECT_EQ(log.rfind("Failed: ", 0), 0u) << c.name << ": " << log;
        for (const auto& part : c.reason)
            EXPECT_NE(log.find(fill(part)), std::string::npos) << c.name << ": " << part << " in " << log;
    }
}

// An option or machine file that is no readable regular file ends the bridge as any failure does,
// at once: a read error is no crash, and a device or a FIFO is not read from.
TEST_F(Bridge, AFileThatCannotBeReadIsAFailureLikeAnyOther)
{
    const fs::path machines = app / "emulator" / "machines.txt";
    const std::string line = "{G}game.rom -diska {A}disks/drivea.dsk -diskb {A}disks/driveb.dsk -rom 0,0";
    // This is one byte over 1 MiB, and the bridge must refuse it as too large; a file of exactly 1
    // MiB is not tried.
    write(root / "long.CFG", std::string((1 << 20) + 1, ' '));
    fs::create_directories(root / "folder.CFG");
    // This is an ASSERT because without the FIFO the last case would prove nothing.
    ASSERT_EQ(::mkfifo((root / "fifo.CFG").c_str(), 0600), 0);
    struct Case { std::string option; const char* machines; std::string reason; };
    // /proc/self/mem, which resolves in the bridge's own process, gets past the regular-file check
    // and then fails on read, unlike /dev/zero, which is refused before any read.
    const Case cases[] = {
        {(root / "folder.CFG").string(), nullptr, "(Is a directory)"},
        {"/proc/self/mem", nullptr, "(Input/output error)"},
        {(root / "long.CFG").string(), nullptr, "(File too large)"},
        {"", "folder", "The machine file {A}emulator/machines.txt cannot be read (Is a directory)"},
        {"", "/proc/self/mem", "The machine file {A}emulator/machines.txt cannot be read (Input/output error)"},
        {"", "/dev/zero", "The machine file {A}emulator/machines.txt cannot be read (not a regular file)"},
        {"/dev/zero", nullptr, "The option file /dev/zero cannot be read (not a regular file)"},
        {(root / "fifo.CFG").string(), nullptr, "(not a regular file)"},
    };
    for (const Case& c : cases) {
        // remove_all is needed because a previous case may have left a folder at this path.
        fs::remove_all(machines);
        if (c.machines && std::string(c.machines) == "folder")
            fs::create_directories(machines);
        else if (c.machines)
            fs::create_symlink(c.machines, machines);
        // An empty option field stands for a good option file, so any failure in those cases has
        // to come from the machine file.
        const std::string file = c.option.empty() ? optionFile(line) : "@" + c.option;
        EXPECT_EQ(bridge({file}).status, 1) << file;
        const std::string log = slurp(app / "emulator" / "bridge.log");
        EXPECT_EQ(log.rfind("Failed: ", 0), 0u) << file << ": " << log;
        EXPECT_NE(log.find(fill(c.reason)), std::string::npos) << c.reason << " in " << log;
    }
}

// The option line is split in time linear in its length, however a foreign file fills it: the
// whole dry run takes a quarter of a second in the debug build (the quadratic split took seconds
// for each line), so the bound leaves room for a loaded machine and the sanitizers.
TEST_F(Bridge, AFileNameWithSwitchWordsCannotChangeTheMachine)
{
    // E9: a Latin-1 e-acute, as an old folder's names may hold.
    const std::string cartridge = "{G}Knight's \"Quest\" -msx1 -rom 5,5 (1986) [\xE9].rom";
    // Both the disk name and the tape name contain switches that would change the machine, the
    // frequency or the speed if the bridge read them as words of the line.
    const std::string disk = "{G}side -msx1 -ifreq 60 b.dsk";
    const std::string tape = "t -msx2+ -cpuspeed 50 .cas";
    write(fill(cartridge), std::string(128 * 1024, '\0'));
    write(fill(disk), "");
    // The tape is written into the games folder because the bridge runs there and the line names
    // the tape relative to it.
    write(games / tape, "");
    // This ends at "-diskb " so each case can choose what follows it.
    const std::string drives = " -diska {A}disks/drivea.dsk -diskb ";
    const std::string switches = " -rom 4,0 -sq 5 -video 0 -scc 0 -chipset 255 -sound 255 -tape ";
    // The cartridge is 128 KB and sits behind "-rom 4,0", so slot 1 keeps the line's type 4.
    const std::string cartA = "-carta\n" + cartridge + "\n-romtype\n4\n";
    struct Case {
        const char* name;
        std::string line, slot1, slot2, driveB;
        bool launchFile;
        std::string media;
    };
    // The slot 2 case shows that a cartridge over 32 KB passes its mapper on even when that mapper
    // is 0.
    const Case cases[] = {
        {"slot 1", cartridge + drives + "{A}disks/driveb.dsk " + switches + "msx.cas -verbose 0", cartridge, "",
         "{A}disks/driveb.dsk", false, cartA},
        {"slot 1, with the launch file", cartridge + drives + "{A}disks/driveb.dsk " + switches + "msx.cas -verbose 0",
         cartridge, "", "{A}disks/driveb.dsk", true, cartA},
        {"slot 2", " " + cartridge + drives + "{A}disks/driveb.dsk" + switches + "msx.cas -verbose 0", "", cartridge,
         "{A}disks/driveb.dsk", false, "-cartb\n" + cartridge + "\n-romtype\n0\n"},
        {"drive B and the tape", cartridge + drives + disk + switches + tape + " -verbose 0", cartridge, "", disk,
         false, cartA + "-cassetteplayer\n" + tape + "\n"},
        {"drive B and the tape, with the launch file", cartridge + drives + disk + switches + tape + " -verbose 0",
         cartridge, "", disk, true, cartA + "-cassetteplayer\n" + tape + "\n"},
    };
    for (const Case& c : cases) {
        fs::remove(app / "emulator" / "launch.json");
        // The launch file names the real tape only when the line contains it, and "msx.cas"
        // otherwise, just as the line does.
        const bool tapeHere = c.line.find(tape) != std::string::npos;
        if (c.launchFile)
            write(app / "emulator" / "launch.json",
                  "{\"optionLine\": \"" + hex(fill(c.line)) + "\", \"slot1\": {\"path\": \"" + hex(fill(c.slot1)) +
                      "\", \"mapperFrom\": \"player\", \"mapperType\": 4}, \"slot2\": {\"path\": \"" +
                      hex(fill(c.slot2)) + "\", \"mapperFrom\": \"player\", \"mapperType\": 0}, \"diskA\": \"" +
                      hex(fill("{A}disks/drivea.dsk")) + "\", \"diskB\": \"" + hex(fill(c.driveB)) +
                      "\", \"tape\": \"" + hex(tapeHere ? tape : "msx.cas") + "\"}");
        const Outcome outcome = bridge({"--dry-run", optionFile(c.line)});
        EXPECT_EQ(outcome.status, 0) << c.name;
        EXPECT_EQ(outcome.output, fill("-machine\nC-BIOS_MSX2\n" + c.media + settingsWith +
                                       "-command\nset master_volume 67\n-command\nset limitsprites off\n"))
            << c.name;
    }
}

// The Brain box's digest (and the mapper guess it feeds), the bridge's 32 KB test for -romtype and
// the library all read a cartridge through one function, which opens an archive as openMSX does.
TEST_F(Bridge, EveryLookIntoACartridgeJudgesAnArchiveByTheEntryOpenMsxLoads)
{
    // A fixed seed yields the same bytes on every run. Random bytes barely compress, which keeps
    // the "small first" archive over 32 KB while the entry it loads stays at 16 KB.
    std::mt19937 random(1);
    std::string noise(64 * 1024, '\0');
    for (auto& byte : noise)
        byte = static_cast<char>(random());
    const std::string small(16 * 1024, 's'), large(128 * 1024, 'l');
    struct Case {
        const char* file;
        std::string bytes;
        std::optional<std::string> loaded; // what openMSX loads; nothing for an archive it refuses
    };
    const Case cases[] = {
        {"plain.rom", std::string(48 * 1024, 'p'), std::string(48 * 1024, 'p')},
        {"not a game name.bin", large, large},
        {"large.rom.gz", library::test::gzipped(large), large},
        // The archive is over 32 KB, the entry openMSX loads is not.
        {"small first.zip", library::test::zip({{"small.rom", small}, {"noise.rom", noise}}), small},
        {"large.zip", library::test::zip({{"large.rom", large}}), large},
        {"stored.zip", library::test::zip({{"large.rom", large}}, false), std::nullopt},
    };
    // The database file does not exist; only the digest is used, and the test expects that to work
    // without it.
    StdFileSystem files;
    XmlSoftwareDatabase database(files, (root / "none.xml").native());
    const std::string drives = " -diska {A}disks/drivea.dsk -diskb {A}disks/driveb.dsk";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (games / c.file).native();
        write(path, c.bytes);
        // Unreadable is expected exactly when openMSX would refuse the archive, as with
        // stored.zip.
        const auto loaded = library::loadGameFile(path, library::kMaxGameFileBytes);
        EXPECT_EQ(loaded.verdict == library::GameFile::Verdict::Unreadable, !c.loaded);
        const auto digest = database.digest(path);
        // This is an ASSERT so that the dereferences below never meet an empty digest.
        ASSERT_EQ(digest.has_value(), c.loaded.has_value());
        if (c.loaded) {
            EXPECT_EQ(loaded.payload, *c.loaded);
            EXPECT_EQ(digest->size, c.loaded->size());
            // The digest's SHA-1 must be that of the loaded entry, never that of the archive
            // bytes.
            EXPECT_EQ(digest->sha1, hashBytes(*c.loaded, QCryptographicHash::Sha1));
            EXPECT_EQ(digest->bytes, *c.loaded);
        }
        const Outcome outcome = bridge({"--dry-run", optionFile("{G}" + std::string(c.file) + drives +
                                                                " -rom 4,0 -sq 5 -tape msx.cas -verbose 0")});
        // The expectations, case by case: -romtype 4 for plain.rom (48 KB), the .bin, the .gz and
        // large.zip (128 KB each); none for the 16 KB entry of "small first.zip" or for the
        // refused stored.zip.
        EXPECT_EQ(outcome.output.find("-romtype\n4\n") != std::string::npos, c.loaded && c.loaded->size() > 32 * 1024)
            << outcome.output;
    }
}

TEST_F(Bridge, ALongOptionLineIsSplitInMilliseconds)
{
    std::string words;
    // 204,800 repetitions of "a " make a 409,600-byte run of one-letter words.
    for (int i = 0; i < 200 * 1024; ++i)
        words += "a ";
    // A hundred drive switches with 4 KB of words each: the most joins to ask the file system about.
    std::string manyDrives;
    // Each slice is the first 4,096 bytes of the words, so every switch is followed by 2,048
    // words.
    for (int i = 0; i < 100; ++i)
        manyDrives += " -diska " + words.substr(0, 4096);
    const std::string drives = " -diska {A}disks/drivea.dsk -diskb {A}disks/driveb.dsk -rom 0,0";
    // The long run of words is placed before the drives, after -tape, and after -diska, and there
    // is also the case of a hundred drive switches in a row.
    for (const std::string& line : {words + drives, "{G}x.rom" + drives + " -tape " + words,
                                    " -diska " + words + "-diskb {A}disks/driveb.dsk -rom 0,0", manyDrives}) {
        const std::string file = optionFile(line);
        const auto started = std::chrono::steady_clock::now();
        // The status is ignored; only the time taken matters here.
        bridge({"--dry-run", file});
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, 3s) << line.substr(0, 40) << "…: "
                            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        // However many places the line has, the file system is asked a few thousand times at most.
        std::size_t asked = 0;
        // The callback counts each candidate path that the split asks about and answers that none
        // exists, so the split can never stop early on a hit. The comma operator increments the
        // count and returns false.
        bridge::parseOptionLine(fill(line), [&asked](const std::string&) { return ++asked, false; });
        // The bound is the same 4,096 for all four lines, including the one with a hundred
        // switches.
        EXPECT_LE(asked, 4096u) << line.substr(0, 40);
    }
}

TEST_F(Bridge, OpenMsxRunsOurFirstGameHeadlessAndEndsByItself)
{
    // openMSX as found on $PATH, saying something on its console, told to draw nothing, run
    // unthrottled, keep the screen's text after four emulated seconds and end after five.
    const auto openmsx = findProgram("openmsx");
    ASSERT_TRUE(openmsx) << "openMSX is needed: apt-get install openmsx cbios";
    const fs::path screen = root / "screen text";
    // The two echo lines run before exec, so they come from the wrapper process on the same stdout
    // and stderr that openMSX then uses. The Tcl block writes the VRAM bytes in binary
    // translation, so no newline is converted.
    write(root / "bin" / "openmsx",
          "#!/bin/sh\ncase \" $* \" in *\" -testconfig \"*) exec '" + *openmsx +
              "' \"$@\";; esac\necho 'openMSX on stdout'\necho 'openMSX on stderr' >&2\nexec '" + *openmsx +
              "' \"$@\" -command 'set renderer none' -command 'set throttle off' -command 'after time 4 {set f [open {" +
              screen.string() +
              "} w]; fconfigure $f -translation binary; puts -nonewline $f [debug read_block VRAM 0x1800 768]; "
              "close $f}' -command 'after time 5 exit'\n");
    fs::permissions(root / "bin" / "openmsx", fs::perms(0755));
    // The file name has a blank, like every path here.
    fs::copy_file(FIRST_GAME, games / "first game.rom");
    const std::string path = (root / "bin").string() + ":" + std::getenv("PATH");

    // The time is measured across the whole run, including the check and the adopted processes
    // that bridge() waits for.
    const auto started = std::chrono::steady_clock::now();
    // The MSX1 machine: C-BIOS's MSX2 logo keeps the screen until the fifth second.
    const Outcome outcome = bridge({optionFile("{G}first game.rom -diska {A}disks/drivea.dsk -diskb "
                                               "{A}disks/driveb.dsk -msx1 -rom 0,0 -tape msx.cas -verbose 0")},
                                   path.c_str());
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);

    EXPECT_EQ(outcome.status, 0) << slurp(app / "emulator" / "bridge.log");
    // The screen file is written only if the game runs for four emulated seconds, so a missing
    // file also fails here.
    EXPECT_NE(slurp(screen).find("YOUR FIRST CARTRIDGE"), std::string::npos) << "the title screen's text in VRAM";
    // settings.xml would mean the save_settings_on_exit line did not take effect.
    EXPECT_FALSE(fs::exists(root / "openmsx home" / "share" / "settings.xml")) << "our settings were saved";
    const std::string log = slurp(app / "emulator" / "bridge.log");
    EXPECT_EQ(log.rfind("Starting: ", 0), 0u) << log;
    for (const char* line : {"openMSX on stdout\n", "openMSX on stderr\n"})
        EXPECT_NE(log.find(line), std::string::npos) << "openMSX's console goes to the log: " << log;
    // The bridge's stdout stays free of the console text, which goes only to the log.
    EXPECT_EQ(outcome.output.find("openMSX on"), std::string::npos) << "nor to the terminal";
    std::cout << "openMSX checked the configuration, started, ran 5 emulated seconds and ended in " << took.count()
              << " ms\n";
}

TEST_F(Bridge, OpenMsxStartsACartridgeWithMemoryAndSccBehindTheExpanderAndTakesEverySetting)
{
    const auto openmsx = findProgram("openmsx");
    ASSERT_TRUE(openmsx) << "openMSX is needed: apt-get install openmsx cbios";
    fs::copy_file(FIRST_GAME, games / "first game.rom");
    const std::string line = optionFile("{G}first game.rom -diska {A}disks/drivea.dsk -diskb {A}disks/driveb.dsk -msx1 "
                                        "-rom 0,0 -sq 1 -video 3 -fmpac 1 -scc 1 -ram 32 -sprite 1 -sync 1 -sound 0 "
                                        "-tape msx.cas -verbose 0");
    // The settings this launch makes, as "name value".
    std::vector<std::string> made;
    // A dry run of the same line lists the settings that the real run will make.
    std::istringstream arguments(bridge({"--dry-run", line}).output);
    // Only "set" commands are kept; the -command lines before them are skipped.
    for (std::string word; std::getline(arguments, word);)
        if (word.starts_with("set "))
            made.push_back(word.substr(4));
    ASSERT_FALSE(made.empty());

    // Two emulated seconds after the start, openMSX writes its extensions, its devices, each of
    // these settings as it reads it, and whether it takes every setting any item makes.
    const fs::path report = root / "report", probe = root / "probe.tcl";
    // The report's first two lines are the extensions and the devices; the read-back values and
    // any refusals follow in that order.
    std::string tcl = "set f [open {" + report.string() + "} w]\nputs $f \"extensions: [list_extensions]\"\n"
                      "puts $f \"devices: [machine_info device]\"\n";
    // One line per setting, written in the order of made, so the reading loop below can pair each
    // line with its setting.
    for (const std::string& setting : made)
        tcl += "puts $f \"" + setting.substr(0, setting.find(' ')) + " [set " + setting.substr(0, setting.find(' ')) +
               "]\"\n";
    // This covers every setting of every item, not only those this launch makes, so a name that
    // openMSX does not know fails here even if no launch uses it yet.
    for (const bridge::ItemMeaning& item : bridge::openMsxItems())
        for (const std::string_view setting : item.settings)
            tcl += "if {[catch {set " + std::string(setting) + "} e]} {puts $f \"refused: " + std::string(setting) +
                   ": $e\"}\n";
    // The probe ends openMSX itself; the wrapper sets no exit timer.
    write(probe, tcl + "close $f\nexit\n");
    // As in the other wrappers, the -testconfig check passes through untouched.
    write(root / "bin" / "openmsx", "#!/bin/sh\ncase \" $* \" in *\" -testconfig \"*) exec '" + *openmsx +
                                        "' \"$@\";; esac\nexec '" + *openmsx +
                                        "' \"$@\" -command 'set renderer none' -command 'set throttle off' "
                                        "-command 'after time 2 {source {" +
                                        probe.string() + "}}'\n");
    fs::permissions(root / "bin" / "openmsx", fs::perms(0755));
    const std::string path = (root / "bin").string() + ":" + std::getenv("PATH");

    const Outcome outcome = bridge({line}, path.c_str());
    const std::string log = slurp(app / "emulator" / "bridge.log");
    ASSERT_EQ(outcome.status, 0) << log;
    std::istringstream lines(slurp(report));
    std::string extensions, devices;
    std::getline(lines, extensions);
    std::getline(lines, devices);
    // The order matters: the expander comes before the two extensions that go behind it.
    EXPECT_TRUE(extensions.ends_with(" slotexpander ram512k scc")) << extensions;
    for (const char* device : {"{512k External RAM}", "{Empty Konami SCC Cartridge}"})
        EXPECT_NE(devices.find(device), std::string::npos) << devices;
    for (const std::string& setting : made) {
        std::string readBack;
        std::getline(lines, readBack);
        const std::string name = setting.substr(0, setting.find(' ')), value = setting.substr(name.size() + 1);
        // openMSX reads boolean settings back as true and false.
        const std::string expected = value == "on" ? "true" : value == "off" ? "false" : value;
        // openMSX writes a real number with its fraction: 256.0.
        EXPECT_TRUE(readBack == name + " " + expected || readBack == name + " " + expected + ".0")
            << readBack << " after set " << setting;
    }
    // Everything left after the read-back lines is a refusal; any such text fails the check below
    // and is shown.
    const std::string refused{std::istreambuf_iterator<char>(lines), std::istreambuf_iterator<char>()};
    EXPECT_EQ(refused, "");
    // This machine has no FM-PAC ROM (it is not free): the FM-PAC is left out, and said.
    EXPECT_NE(log.find("\nSaid: FM-PAC left out: openMSX has no FM-PAC ROM. Put the ROM of your own FM-PAC (fmpac.rom) in " +
                       (root / "openmsx home" / "share" / "systemroms").string() + ";"),
              std::string::npos)
        << log;
}

TEST_F(Bridge, OpenMsxStartsWithoutWaitingForItsCheck)
{
    // An openMSX whose check takes a second: the game must have started long before it ends.
    const fs::path trace = root / "trace";
    // This fake openMSX takes a second over the check and starts the game at once. Because
    // bridge() also waits for the adopted checker, the trace is complete before it is read.
    write(root / "bin" / "openmsx", "#!/bin/sh\ncase \" $* \" in *\" -testconfig \"*) sleep 1; echo checked >>'" +
                                        trace.string() + "'; exit 0;; esac\necho started >>'" + trace.string() + "'\n");
    fs::permissions(root / "bin" / "openmsx", fs::perms(0755));
    const std::string path = (root / "bin").string() + ":" + std::getenv("PATH");
    const Outcome outcome =
        bridge({optionFile("-diska {A}disks/drivea.dsk -diskb {A}disks/driveb.dsk -rom 0,0 -tape msx.cas")}, path.c_str());
    EXPECT_EQ(outcome.status, 0) << slurp(app / "emulator" / "bridge.log");
    // The order "started" then "checked" shows the game began while the check was still sleeping.
    EXPECT_EQ(slurp(trace), "started\nchecked\n");
}

TEST_F(Bridge, WhetherOpenMsxHasTheFmPacRomIsAskedOnceUntilTheSystemRomsChange)
{
    // openMSX's answers, one per run: the FM-PAC's ROM missing, or the machine failing first.
    const fs::path asked = root / "asked", answer = root / "answer";
    // Every call appends "asked", prints the prepared answer and fails, which is enough for the
    // FM-PAC question.
    write(root / "bin" / "openmsx", "#!/bin/sh\necho asked >>'" + asked.string() + "'\ncat '" + answer.string() +
                                        "'\nexit 1\n");
    fs::permissions(root / "bin" / "openmsx", fs::perms(0755));
    const std::string path = (root / "bin").string() + ":" + std::getenv("PATH");
    const std::string line = optionFile("-diska {A}disks/drivea.dsk -diskb {A}disks/driveb.dsk -rom 0,0 -fmpac 1 "
                                        "-tape msx.cas");
    const std::string noRom = "Fatal error: Error in \"fmpac\" extension: Couldn't find ROM file for \"FMPAC\"\n";
    const std::string machineFails = "Fatal error: Error in \"C-BIOS_MSX2\" machine: no ROM\n";
    // romAdded puts a new file in the system ROM folder before the run; askedSoFar is the expected
    // running count of calls.
    struct Step { const char* name; std::string answer; bool romAdded; int askedSoFar; };
    // The count goes 1, 1, 2, 2, 3, 4: an answer about the FM-PAC ROM is kept until the system
    // ROMs change, and an answer about a failing machine is never kept.
    const Step steps[] = {
        {"the first launch asks", noRom, false, 1},
        {"the next takes the kept answer", noRom, false, 1},
        {"a system ROM added asks again", noRom, true, 2},
        {"and is kept again", noRom, false, 2},
        {"a machine that fails first says nothing of the FM-PAC", machineFails, true, 3},
        {"so it is asked again", machineFails, false, 4},
    };
    for (const Step& step : steps) {
        write(answer, step.answer);
        // Each ROM file is named after its step, so every addition is a new file in the folder.
        if (step.romAdded)
            write(root / "openmsx home" / "share" / "systemroms" / (std::string(step.name) + ".rom"), "a ROM");
        // Even a dry run asks openMSX this question.
        bridge({"--dry-run", line}, path.c_str());
        const std::string said = slurp(asked);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), step.askedSoFar) << step.name;
    }
}

TEST_F(Bridge, TheLauncherRunsADosProgramThroughDosBoxOnLinksToThePlayersFiles)
{
    // The DOS program needs no executable bit: it never runs on Linux itself.
    fs::copy_file(DOS_STAND_IN, app / "emulator" / "fMSX-DOS.exe");
    write(games / "Knight Mare.rom", "the player's cartridge");
    const std::string line = "{G}Knight Mare.rom -diska {A}disks/drivea.dsk -diskb {A}disks/driveb.dsk  -rom 0,0 "
                             "-tape msx.cas -verbose 0";
    const std::string file = optionFile(line);
    const fs::path staging = root / "tmp";
    fs::create_directories(staging);
    // TMPDIR is pointed at the scratch folder so the staging folder lands there and can be checked
    // for emptiness, and it is restored right after start.
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", staging.c_str(), 1);

    PosixProcessLauncher launcher;
    // start only launches the program; the wait follows below.
    EXPECT_EQ(launcher.start((app / "emulator" / "fMSX-DOS.exe").string(), {file}, games.string()).failure, std::nullopt);
    before ? ::setenv("TMPDIR", saved.c_str(), 1) : ::unsetenv("TMPDIR");
    // The work is done when the DOS program has written through to the player's file and the
    // staging folder is empty again; the wait is polled every 50 ms for up to 30 s.
    const auto done = [&] { return slurp(games / "Knight Mare.rom") != "the player's cartridge" && fs::is_empty(staging); };
    for (auto waited = 0ms; !done() && waited < 30s; waited += 50ms)
        std::this_thread::sleep_for(50ms);

    // The DOS program writes the line it received over the cartridge it was given. The names were
    // shortened for DOS: "Knight Mare.rom" loses its blank and becomes KNIGHTMA.ROM, and the rest
    // of the line, double blank included, arrives unchanged.
    EXPECT_EQ(slurp(games / "Knight Mare.rom"),
              "C:\\KNIGHTMA.ROM -diska C:\\DRIVEA.DSK -diskb C:\\DRIVEB.DSK  -rom 0,0 -tape msx.cas -verbose 0\r\n");
    EXPECT_TRUE(fs::is_empty(staging)) << "the staging folder is left behind";
}

// A backend that records the bridge's calls.
class RecordingBackend final : public bridge::Backend {
public:
    // calls is held by reference and must outlive the backend; notes is what notes() returns on
    // every call.
    explicit RecordingBackend(std::vector<std::string>& calls, std::vector<std::string> notes)
        : m_calls(calls), m_notes(std::move(notes)) {}
    void translate() override { m_calls.push_back("translate"); }
    std::vector<std::string> arguments() const override { return {}; }
    std::vector<std::string> notes() const override { return m_notes; }
    void check() override { m_calls.push_back("check"); }
    // The odd status 7 lets the test see that Bridge::run passes on run's result.
    int run() override
    {
        m_calls.push_back("run");
        return 7;
    }

private:
    // This is shared with the test and with the tell callback, so translate, check, tell and run
    // all land in a single ordered list.
    std::vector<std::string>& m_calls;
    std::vector<std::string> m_notes;
};

// Qt's widgets cost a launch 10 ms of loading libraries: the bridge loads them only to show a
// window, from the module beside it.
TEST(BridgeWindows, ComeFromAModuleBesideTheBridgeSoThatALaunchLoadsNoWidgets)
{
    // readelf -d lists the libraries the bridge declares as NEEDED.
    FILE* pipe = ::popen(("readelf -d '" + std::string(FERN_BRIDGE) + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string needed;
    for (char buffer[4096]; std::fgets(buffer, sizeof buffer, pipe);)
        needed += buffer;
    // A non-zero close status means readelf was missing or failed, in which case the checks below
    // would be empty.
    ASSERT_EQ(::pclose(pipe), 0) << "readelf, from binutils, is needed";
    EXPECT_NE(needed.find("libQt6Core"), std::string::npos) << needed;
    EXPECT_EQ(needed.find("libQt6Widgets"), std::string::npos) << needed;
    EXPECT_EQ(needed.find("libQt6Gui"), std::string::npos) << needed;

    const std::string module = (fs::path(FERN_BRIDGE).parent_path() / "fern-bridge-window.so").string();
    // RTLD_NOW makes any unresolved symbol fail here instead of on the first call.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    // This is the entry point that the bridge looks up in the module.
    EXPECT_NE(::dlsym(handle, "fernBridgeWindow"), nullptr);
}

TEST(BridgeSteps, ALaunchsNotesAreToldOnceBetweenTheCheckAndTheRun)
{
    struct Case {
        std::vector<std::string> notes;
        bool dryRun;
        std::vector<std::string> calls;
    };
    // With notes, they are joined by a blank line and told once between check and run; with no
    // notes, nothing is told; a dry run stops after translate and returns 0.
    const Case cases[] = {
        {{"disk A left out", "disk B left out"}, false,
         {"translate", "check", "tell disk A left out\n\ndisk B left out", "run"}},
        {{}, false, {"translate", "check", "run"}},
        {{"disk A left out"}, true, {"translate"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        // The application path is never touched by these steps; the callback records each telling
        // in the same list as the backend's calls.
        const bridge::Bridge bridge("/nowhere/", [&](const std::string& notes) { calls.push_back("tell " + notes); });
        RecordingBackend backend(calls, c.notes);
        EXPECT_EQ(bridge.run(backend, c.dryRun), c.dryRun ? 0 : 7);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(LaunchFileReader, APathWithANulOrTooLongForTheSystemMakesTheFileUnusable)
{
    using Place = std::function<std::string&(LaunchFacts&)>;
    const Place places[] = {[](LaunchFacts& f) -> std::string& { return f.slot1.path; },
                            [](LaunchFacts& f) -> std::string& { return f.slot2.path; },
                            [](LaunchFacts& f) -> std::string& { return f.diskA; },
                            [](LaunchFacts& f) -> std::string& { return f.diskB; },
                            [](LaunchFacts& f) -> std::string& { return f.tape; }};
    struct Case {
        const char* what;
        std::string path;
        bool used;
    };
    const Case cases[] = {
        {"a path", "/games/knight.rom", true},
        {"a NUL inside", std::string("/games/knight.rom\0.dsk", 22), false},
        {"4,095 bytes", "/" + std::string(4094, 'a'), true},
        {"4,096 bytes", "/" + std::string(4095, 'a'), false},
        {"a megabyte", "/" + std::string(1 << 20, 'a'), false},
    };
    for (const Case& c : cases) {
        for (std::size_t place = 0; place < std::size(places); ++place) {
            LaunchFacts facts;
            // An option line is set so that the only thing that can make the facts unusable is the
            // path under test.
            facts.optionLine = "-rom 0,0";
            places[place](facts) = c.path;
            // The facts are turned into launch-file text and read back; has_value tells whether
            // the reader accepted the file.
            EXPECT_EQ(bridge::readLaunchFile(launchFileText(facts)).has_value(), c.used) << c.what << ", place " << place;
        }
    }
}

} // namespace
} // namespace fern
