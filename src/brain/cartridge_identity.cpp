#include "brain/cartridge_identity.h"

#include "core/error.h"
#include "library/mapper_guess.h"
#include "options/option_table.h"
#include "options/switches.h"
#include "platform/file_system.h"
#include "settings/switches_file.h"

namespace fern {

namespace {

/// The database's mega-ROM types that one of the six mapper types stands for.
struct Equivalent {
    const char* type;
    mapper::Item item;
};
constexpr Equivalent Equivalents[] = {
    {"KonamiSCC", mapper::KonamiScc}, {"Konami", mapper::Konami},        {"ASCII8", mapper::Ascii8kB},
    {"ASCII16", mapper::Ascii16kB},   {"GenericKonami", mapper::Generic8kB}, {"8kB", mapper::Generic8kB},
    {"16kB", mapper::Generic16kB},
};

} // namespace

MapperNeed mapperNeed(std::string_view type, std::uintmax_t romSize)
{
    if (romSize <= switches::LargestPlainRom || type.empty())
        return {};
    for (std::string_view plain : {"Normal", "Mirrored", "Page"})
        if (startsWithNoCase(type, plain))
            return {};
    for (const Equivalent& equivalent : Equivalents)
        if (equalsNoCase(type, equivalent.type))
            return {MapperNeed::Kind::Item, equivalent.item};
    return {MapperNeed::Kind::NoEquivalent};
}

std::string softwareLineOf(const SoftwareDump& dump, MapperNeed need)
{
    std::string maker = dump.company;
    if (!dump.year.empty())
        maker += (maker.empty() ? "" : " ") + dump.year;
    std::string line = dump.title;
    if (!maker.empty())
        line += " - " + maker;
    switch (need.kind) {
    case MapperNeed::Kind::Item:
        // The record's text of the type is its name without the list's trailing blanks.
        return line + " - " + rowOf(optionTable(), "slota").recordText(need.item);
    case MapperNeed::Kind::NoMapper:
        return line + " - no mapper needed";
    case MapperNeed::Kind::NoEquivalent:
        return line + " - no equivalent mapper for " + dump.type;
    }
    return line;
}

CartridgeIdentity::Found CartridgeIdentity::examine(const std::string& path, std::string& line)
{
    // Until a type is found, openMSX's own detection decides.
    Found found{MapperFrom::Emulator};
    switch (m_software.state()) {
    case SoftwareDatabase::State::Missing:
        line = "Software database missing";
        break;
    case SoftwareDatabase::State::Unreadable:
        line = "Software database unreadable";
        break;
    case SoftwareDatabase::State::Ready:
        if (const auto digest = m_software.digest(path); !digest) {
            line = "Cannot read the ROM file";
        } else if (const auto dump = digest->sha1.empty() ? std::nullopt : m_software.find(digest->sha1)) {
            const MapperNeed need = mapperNeed(dump->type, digest->size);
            if (need.kind == MapperNeed::Kind::Item)
                found.detected = need.item;
            // openMSX knows this cartridge: its own type applies, also one outside the six.
            found.from = MapperFrom::Database;
            line = softwareLineOf(*dump, need);
        } else {
            line = guessLine(*digest, found);
        }
        break;
    }
    return found;
}

void CartridgeIdentity::identify(const std::string& path, const std::string& name)
{
    if (path.empty()) {
        forget();
        return;
    }
    std::string line;
    Found found = examine(path, line);
    m_name = name;
    showLine(line);
    m_controls.useDetectedType.setEnabled(found.detected >= 0);
    if (m_controls.autoDetectType.checked() && found.detected >= 0)
        m_controls.slota.setItemIndex(found.detected);
    found.listItem = m_controls.slota.itemIndex();
    m_found[0] = found;
}

void CartridgeIdentity::identifySlot2(const std::string& path)
{
    std::string line;
    m_found[1] = path.empty() ? Found{} : examine(path, line);
    m_found[1].listItem = m_controls.slotb.itemIndex();
}

void CartridgeIdentity::moveDown()
{
    m_found[1] = m_found[0];
    m_found[1].chosen = false;
    m_found[1].listItem = m_controls.slotb.itemIndex();
    forget();
}

void CartridgeIdentity::showLine(const std::string& line)
{
    m_controls.softwareLine.setCaption(line);
    // The name line may come to name a disk image: the hint says which file it speaks of.
    const std::string hint = m_name + ": " + line;
    m_controls.softwareLine.setHint(hint);
    m_controls.databaseline.setHint(hint);
}

std::string CartridgeIdentity::noGuessLine() const
{
    // Only while detection is on does the emulator choose; else the slot's list does.
    return m_controls.autoDetectType.checked() ? "Unknown cartridge - no guess, openMSX decides"
                                               : "Unknown cartridge - no guess";
}

std::string CartridgeIdentity::guessLine(const RomDigest& digest, Found& found)
{
    // No cartridge of the four types is larger than 4 MB (256 banks of 16 KB).
    constexpr std::uintmax_t LargestGuessed = 8u << 20;
    std::optional<mapper::Item> guess;
    // The bytes the digest was taken of: the file is read once.
    if (digest.size > switches::LargestPlainRom && digest.size <= LargestGuessed && !digest.bytes.empty())
        guess = guessMapper(digest.bytes);
    if (!guess) {
        found.noGuess = true;
        return noGuessLine();
    }
    found.detected = *guess;
    found.from = MapperFrom::Guess;
    return "Unknown cartridge - guessed " + rowOf(optionTable(), "slota").recordText(*guess);
}

LaunchFacts::Slot CartridgeIdentity::launchSlot(int slot, std::string path) const
{
    const Combo& list = slot == 0 ? m_controls.slota : m_controls.slotb;
    const Found& found = m_found[static_cast<std::size_t>(slot)];
    if (!m_controls.autoDetectType.checked() || found.from == MapperFrom::Player || found.chosen ||
        list.itemIndex() != found.listItem)
        return {std::move(path), MapperFrom::Player, list.itemIndex()};
    return {std::move(path), found.from, found.detected};
}

void CartridgeIdentity::chosen(int slot)
{
    m_found[static_cast<std::size_t>(slot)].chosen = true;
}

void CartridgeIdentity::forget()
{
    m_found[0] = {};
    m_name.clear();
    m_controls.softwareLine.setCaption("");
    m_controls.softwareLine.setHint("");
    m_controls.databaseline.setHint("");
    m_controls.useDetectedType.setEnabled(false);
}

void CartridgeIdentity::forgetSlot2()
{
    m_found[1] = {};
}

void CartridgeIdentity::useDetectedType()
{
    Found& found = m_found[0];
    if (found.detected < 0)
        return;
    m_controls.slota.choose(found.detected);
    // The detected type in use is the detection's, not a choice of the player's own.
    found.chosen = false;
    found.listItem = m_controls.slota.itemIndex();
}

void CartridgeIdentity::switchAutomatic()
{
    MenuItem& item = m_controls.autoDetectType;
    item.setChecked(!item.checked());
    if (m_found[0].noGuess)
        showLine(noGuessLine());
    SwitchesFile(m_files, m_paths).setOn(DetectTypeSwitch, item.checked());
}

void CartridgeIdentity::loadSetting()
{
    // Most cartridges over 32 KB need their mapper type: a new player, or one whose file cannot be
    // read, gets it without asking.
    m_controls.autoDetectType.setChecked(SwitchesFile(m_files, m_paths).isOn(DetectTypeSwitch, true));
}

} // namespace fern
