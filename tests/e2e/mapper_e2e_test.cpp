// Our own 128 KB cartridges, one per mapper type the launcher guesses, picked in the window with the
// default settings and started through the bridge in a real openMSX: every bank must be reached.

#include "end_to_end.h"
#include "library_window.h"

#include "../library/archives.h"

#include "platform/native/find_program.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <cstdlib>

namespace fern::test {
namespace {

// Runs the launcher against a real openMSX through the bridge, reading back 17 bytes of emulated
// RAM that the cartridges' probes write.
class MapperCartridges : public EndToEnd {
protected:
    MapperCartridges()
    {
        // The bridge as the launcher's emulator, and openMSX told to draw nothing, run
        // unthrottled, and after eight emulated seconds keep what the probes wrote and end.
        fs::copy_file(FERN_BRIDGE, app / "emulator" / "fMSX-DOS.exe", fs::copy_options::overwrite_existing);
        const auto openmsx = findProgram("openmsx");
        EXPECT_TRUE(openmsx) << "openMSX is needed: apt-get install openmsx cbios";
        const fs::path bin = root / "bin";
        // A wrapper earlier on PATH: a -testconfig call passes straight to openMSX; any other call
        // adds commands that dump RAM from 0xD000 into ram.tmp and rename it to ram.
        write(bin / "openmsx",
              "#!/bin/sh\ncase \" $* \" in *\" -testconfig \"*) exec '" + openmsx.value_or("openmsx") +
                  "' \"$@\";; esac\nexec '" + openmsx.value_or("openmsx") +
                  "' \"$@\" -command 'set renderer none' -command 'set throttle off' -command 'after time 8 {set f "
                  "[open {" + (root / "ram.tmp").string() +
                  "} w]; fconfigure $f -translation binary; puts -nonewline $f [debug read_block memory 0xD000 17]; "
                  "close $f; file rename {" + (root / "ram.tmp").string() + "} {" + ram.string() + "}; exit}'\n");
        fs::permissions(bin / "openmsx", fs::perms(0755));
        // Each variable's earlier value, or its absence, is saved before it is overwritten, for
        // the destructor to restore.
        for (const auto& [name, value] : {std::pair<const char*, std::string>{"PATH", bin.string() + ":" + std::getenv("PATH")},
                                          {"OPENMSX_HOME", (root / "openmsx home").string()},
                                          {"SDL_VIDEODRIVER", "dummy"},
                                          {"SDL_AUDIODRIVER", "dummy"}}) {
            const char* before = std::getenv(name);
            saved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            ::setenv(name, value.c_str(), 1);
        }
    }
    ~MapperCartridges() override
    {
        // Variables that did not exist before are unset rather than set to empty.
        for (const auto& [name, value] : saved)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }

    struct Run {
        std::string line; // the Brain box's software line
        std::string ram;  // the probes' bytes, and the end mark
    };
    // Puts `rom` alone in the games folder, picks it, presses Enter and waits for openMSX's RAM.
    Run launch(const fs::path& rom, const std::function<void(TForm1&, QMainWindow&)>& choose = {})
    {
        // Emptying the games folder keeps the file list at exactly one entry, the cartridge under
        // test.
        for (const auto& entry : fs::directory_iterator(games))
            fs::remove(entry.path());
        fs::copy_file(rom, games / rom.filename());
        // A dump left by an earlier case would end the wait below at once.
        fs::remove(ram);
        Run result;
        run([&](TForm1& form, QMainWindow& window) {
            auto* list = window.findChild<QListWidget*>("FileListBox1");
            ASSERT_EQ(list->count(), 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
            result.line = window.findChild<QLabel*>("softwareLine")->text().toStdString();
            if (choose)
                choose(form, window);
            QTest::keyClick(&window, Qt::Key_Return);
            // ram appears only through the rename, so its existence means the whole dump is
            // written; bridge.log explains a timeout.
            EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(ram); }, 40000)) << slurp(app / "emulator" / "bridge.log");
        });
        // An empty string stands for a run that never produced the dump.
        result.ram = fs::exists(ram) ? slurp(ram) : "";
        return result;
    }

    // What the RAM holds when each of `banks` banks ran its probe.
    static std::string everyBank(int banks)
    {
        // Sixteen 0xFF bytes with bank numbers over the first `banks` bytes, then 0xAA as the end
        // mark, 17 bytes in all; everyBank(2) is 00 01, fourteen FF, then AA.
        std::string bytes(16, '\xFF');
        for (int bank = 0; bank < banks; ++bank)
            bytes[static_cast<std::size_t>(bank)] = static_cast<char>(bank);
        return bytes + '\xAA';
    }

    const fs::path ram = root / "ram";
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// Folder of the prepared cartridge images, given at build time.
const fs::path Cartridges = MAPPER_CARTRIDGES;

TEST_F(MapperCartridges, EachTypeIsGuessedAndReachesEveryBankInOpenMsxWithTheDefaultSettings)
{
    struct Case { const char* file; const char* line; int banks; };
    // Each guess is checked on the software line shown after the click, and the bank count on the
    // RAM dump.
    for (const Case& c : {Case{"konami.rom", "Unknown cartridge - guessed Konami4 8kB", 16},
                          Case{"konami_scc.rom", "Unknown cartridge - guessed Konami5 8kB", 16},
                          Case{"ascii8.rom", "Unknown cartridge - guessed ASCII 8kB", 16},
                          Case{"ascii16.rom", "Unknown cartridge - guessed ASCII 16kB", 8}}) {
        const Run run = launch(Cartridges / c.file);
        EXPECT_EQ(run.line, c.line) << c.file;
        EXPECT_EQ(run.ram, everyBank(c.banks)) << c.file << "\n" << slurp(app / "emulator" / "bridge.log");
    }
}

TEST_F(MapperCartridges, APlain48KbCartridgeNobodyKnowsIsLeftToOpenMsxAndReachesItsCode)
{
    const Run run = launch(Cartridges / "plain48.rom");
    // The 48 KB plain cartridge gets no guessed type, yet both of its probe bytes must still be
    // written.
    EXPECT_EQ(run.line, "Unknown cartridge - no guess, openMSX decides");
    EXPECT_EQ(run.ram, everyBank(2)) << slurp(app / "emulator" / "bridge.log");
}

TEST_F(MapperCartridges, AGuessedCartridgeMovedToSlotTwoReachesEveryBank)
{
    struct Case { const char* file; int banks; };
    for (const Case& c : {Case{"ascii8.rom", 16}, Case{"konami_scc.rom", 16}, Case{"plain48.rom", 2}}) {
        const Run run = launch(Cartridges / c.file, [](TForm1& form, QMainWindow& window) {
            // BitBtn1 moves the cartridge out of slot 1, which then shows None, while slot 2's
            // type list is not changed by the move.
            QTest::mouseClick(window.findChild<QAbstractButton*>("BitBtn1"), Qt::LeftButton);
            EXPECT_EQ(form.slotatext.caption(), "None");
            EXPECT_EQ(form.slotb.itemIndex(), 0) << "slot 2's list keeps the settings' item";
        });
        EXPECT_EQ(run.ram, everyBank(c.banks)) << c.file << "\n" << slurp(app / "emulator" / "bridge.log");
    }
}

TEST_F(MapperCartridges, AWrongTypeForcedMissesBanks)
{
    // DetectType=0 turns detection off, so the type chosen in slot 1 below is used instead of a
    // guess.
    write(app / "cartridge.CFG", "DetectType=0\r\n");
    struct Case { const char* file; int forced, banks; };
    for (const Case& c : {Case{"ascii8.rom", 5 /* ASCII 16kB */, 16}, Case{"konami_scc.rom", 3 /* Konami4 8kB */, 16}}) {
        const Run run = launch(Cartridges / c.file, [&](TForm1& form, QMainWindow&) { form.slota.choose(c.forced); });
        // The game must still start and write its dump; only the bank bytes are expected to
        // differ.
        EXPECT_FALSE(run.ram.empty()) << c.file << " did not run";
        EXPECT_NE(run.ram, everyBank(c.banks)) << c.file;
    }
}

TEST_F(MapperCartridges, AZippedCartridgeStartedFromTheLibraryWithCtrlEnterReachesEveryBank)
{
    const fs::path collection = root / "collection";
    write(collection / "Konami SCC (1987)(Fern).zip",
          library::test::zip({{"konami_scc.rom", slurp(Cartridges / "konami_scc.rom")}}));
    fs::remove(ram);
    run(
        [&](TForm1& form, QMainWindow&) {
            QWidget* library = libraryWithRows(1);
            ASSERT_NE(library, nullptr);
            // Ctrl+Enter in the search box picks the only row and starts it at once, without going
            // back to the main window.
            QTest::keyClick(library->findChild<QLineEdit*>("search"), Qt::Key_Return, Qt::ControlModifier);
            EXPECT_EQ(form.media().SlotAPath, (collection / "Konami SCC (1987)(Fern).zip").string());
            EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(ram); }, 40000)) << slurp(app / "emulator" / "bridge.log");
        },
        {collection.string()});
    // Sixteen banks reached from inside the zip, the same as the loose konami_scc.rom in the tests
    // above.
    EXPECT_EQ(fs::exists(ram) ? slurp(ram) : "", everyBank(16)) << slurp(app / "emulator" / "bridge.log");
}

} // namespace
} // namespace fern::test
