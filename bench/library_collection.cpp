// Makes a player's collection to try the game library on: bench/library_collection DIR [GAMES]
//
// With GAMES (a number) it writes that many plain 16 KB cartridges named as dump sets name them,
// in folders of 500, for the start-up benchmark. Without it, a few hundred files of every kind:
// cartridges of 16, 32 and 48 KB and of 128 KB with a mapper's switch stores, disks and sets of
// disks, good zips (deflated, first entry a game), bad zips (stored, first entry no game,
// damaged), gzipped games, dump-set names, a Latin-1 name, copies, nested folders, and files that
// cannot be read (empty, a FIFO). Archives are written with libarchive.
#include "../tests/library/archives.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::mt19937 random_(1986);

const char* const Words[] = {"Knight", "Space", "Dragon", "Castle", "Metal", "Night", "Star", "Road", "Magic",
                             "Hero", "Quest", "Force", "Zone", "Runner", "Island", "Warrior", "Legend", "Mole",
                             "Gradius", "Penguin", "Ninja", "Ghost", "Tower", "Fighter"};
const char* const Companies[] = {"Konami", "ASCII", "Hudson Soft", "Compile", "Namcot", "T&E Soft", "Bothtec",
                                 "Casio", "Sony", "Zemina", "-"};

std::string title()
{
    std::string text = Words[random_() % std::size(Words)];
    text += ' ';
    text += Words[random_() % std::size(Words)];
    return text;
}

std::string dumpSetName(const std::string& title)
{
    return title + " (" + std::to_string(1983 + random_() % 8) + ")(" + Companies[random_() % std::size(Companies)] +
           ")";
}

/// A cartridge image: random code with "AB" in front, and stores to a mapper's switch addresses.
std::string cartridge(std::size_t kilobytes, unsigned switchHigh = 0)
{
    std::string bytes(kilobytes * 1024, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random_());
    bytes[0] = 'A';
    bytes[1] = 'B';
    if (switchHigh)
        for (std::size_t at = 64; at + 3 < bytes.size(); at += 997) {
            bytes[at] = '\x32';
            bytes[at + 1] = '\0';
            bytes[at + 2] = static_cast<char>(switchHigh);
        }
    return bytes;
}

std::string disk(std::size_t kilobytes)
{
    std::string bytes(kilobytes * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); i += 512)
        bytes[i] = static_cast<char>(random_());
    bytes[0] = '\xEB';
    return bytes;
}

void write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

using fern::library::test::gzipped;
using fern::library::test::zip;

void manyCartridges(const fs::path& dir, int count)
{
    for (int i = 0; i < count; ++i)
        write(dir / ("part " + std::to_string(i / 500)) / (dumpSetName(title() + " " + std::to_string(i)) + ".rom"),
              cartridge(16));
}

void everyKind(const fs::path& dir)
{
    const unsigned mappers[] = {0x50, 0x90, 0xB0, 0x68, 0x78, 0x60, 0x80};
    for (int i = 0; i < 120; ++i) {
        const std::string name = dumpSetName(title());
        const int kind = i % 6;
        const fs::path folder = dir / (i % 2 ? "Cartridges" : "Cartridges/Konami and friends");
        if (kind < 3)
            write(folder / (name + ".rom"), cartridge(16u << kind));
        else if (kind == 3)
            write(folder / (name + ".ROM"), cartridge(128, mappers[i % std::size(mappers)]));
        else if (kind == 4)
            write(folder / (name + ".mx1"), cartridge(32));
        else
            write(folder / (name + ".rom.gz"), gzipped(cartridge(128, mappers[i % std::size(mappers)])));
    }
    for (int i = 0; i < 60; ++i) {
        const std::string name = dumpSetName(title());
        write(dir / "Zipped" / (name + ".zip"), zip({{name + ".rom", cartridge(i % 2 ? 32 : 128, 0x70)}}));
    }
    for (int i = 0; i < 40; ++i) {
        const std::string name = title();
        const char* extensions[] = {".dsk", ".DSK", ".di1", ".dmk", ".xsa"};
        write(dir / "Disks" / (dumpSetName(name) + extensions[i % std::size(extensions)]), disk(i % 2 ? 360 : 720));
    }
    // Sets of disks, in the three ways their names mark them.
    for (int i = 0; i < 8; ++i) {
        const std::string name = dumpSetName(title());
        for (int d = 1; d <= 2 + i % 3; ++d) {
            std::string file = i % 3 == 0   ? name + " (Disk " + std::to_string(d) + " of " + std::to_string(2 + i % 3) + ")"
                               : i % 3 == 1 ? name + " - Disk " + std::to_string(d)
                                            : name + " [Disk " + std::string(1, static_cast<char>('A' + d - 1)) + "]";
            write(dir / "Disks" / "Sets" / (file + ".dsk"), disk(360));
        }
    }
    for (int i = 0; i < 10; ++i) {
        const std::string name = dumpSetName(title());
        write(dir / "Zipped" / "Disks" / (name + ".zip"), zip({{name + ".dsk", disk(360)}}));
    }
    // Zips openMSX cannot play: stored without compression, a first entry that is no game, damaged.
    for (int i = 0; i < 6; ++i) {
        const std::string name = dumpSetName(title());
        if (i % 3 == 0)
            write(dir / "Zipped" / (name + ".zip"), zip({{name + ".rom", cartridge(32)}}, false));
        else if (i % 3 == 1)
            write(dir / "Zipped" / (name + ".zip"), zip({{"readme.txt", "Read me first."}, {name + ".rom", cartridge(32)}}));
        else
            write(dir / "Zipped" / (name + ".zip"), zip({{name + ".rom", cartridge(32)}}).substr(0, 200));
    }
    // Copies: the same game under two names.
    const std::string same = cartridge(32);
    write(dir / "Cartridges" / "Knightmare (1986)(Konami).rom", same);
    write(dir / "Copies" / "KNIGHTMARE.ROM", same);
    // Names that are not UTF-8 (Latin-1), and plain names.
    write(dir / "Fran\xE7" "ais" / "Caf\xE9 Stra\xDF" "e (1987)(Bit\xB2).rom", cartridge(16));
    write(dir / "Cartridges" / "zanac.rom", cartridge(32));
    write(dir / "Cartridges" / "readme.txt", "Not a game.");
    // Files that cannot be read.
    write(dir / "Broken" / "Empty (1985)(Nobody).rom", "");
    ::mkfifo((dir / "Broken" / "Pipe (1985)(Nobody).rom").c_str(), 0644);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [GAMES]\n", argv[0]);
        return 2;
    }
    if (argc > 2)
        manyCartridges(argv[1], std::atoi(argv[2]));
    else
        everyKind(argv[1]);
    return 0;
}
