#include "brain/cartridge_identity.h"

#include "core/error.h"
#include "msx/form1.h"
#include "platform/file_system.h"

#include <algorithm>

namespace fern {

namespace {

constexpr std::uintmax_t LargestPlainRom = 32 * 1024;

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

/// The database's mega-ROM types that one of the six mapper types stands for, with its item text.
struct Equivalent {
    const char* type;
    const char* item;
};
constexpr Equivalent Equivalents[] = {
    {"KonamiSCC", "Konami5 8kB  "}, {"Konami", "Konami4 8kB"},        {"ASCII8", "ASCII 8kB     "},
    {"ASCII16", "ASCII 16kB"},      {"GenericKonami", "Konami 8kB "}, {"8kB", "Konami 8kB "},
    {"16kB", "Konami 16kB"},
};

std::string withoutTrailingBlanks(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

MapperNeed mapperNeed(std::string_view type, std::uintmax_t romSize)
{
    if (romSize <= LargestPlainRom || type.empty())
        return {};
    for (std::string_view plain : {"Normal", "Mirrored", "Page"})
        if (startsWithNoCase(type, plain))
            return {};
    for (const Equivalent& equivalent : Equivalents)
        if (equalsNoCase(type, equivalent.type)) {
            const auto items = Form1Controls::mapperTypes();
            const auto item = std::find(items.begin(), items.end(), equivalent.item);
            return {MapperNeed::Kind::Item, static_cast<int>(item - items.begin())};
        }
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
        return line + " - " + withoutTrailingBlanks(Form1Controls::mapperTypes()[static_cast<std::size_t>(need.item)]);
    case MapperNeed::Kind::NoMapper:
        return line + " - no mapper needed";
    case MapperNeed::Kind::NoEquivalent:
        return line + " - no equivalent mapper for " + dump.type;
    }
    return line;
}

void TForm1::identifyCartridge()
{
    // The file list's marker: slot 1 holds nothing.
    if (SlotAPath.empty() || slotatext.caption() == "*.rom") {
        forgetCartridge();
        return;
    }
    m_detectedMapper = -1;
    SoftwareDatabase& software = m_seams.software;
    std::string line;
    switch (software.state()) {
    case SoftwareDatabase::State::Missing:
        line = "Software database missing";
        break;
    case SoftwareDatabase::State::Unreadable:
        line = "Software database unreadable";
        break;
    case SoftwareDatabase::State::Ready:
        if (const auto digest = software.digest(SlotAPath); !digest) {
            line = "Cannot read the ROM file";
        } else if (const auto dump = digest->sha1.empty() ? std::nullopt : software.find(digest->sha1)) {
            const MapperNeed need = mapperNeed(dump->type, digest->size);
            if (need.kind == MapperNeed::Kind::Item)
                m_detectedMapper = need.item;
            line = softwareLineOf(*dump, need);
        } else {
            line = "Not in the software database";
        }
        break;
    }
    softwareLine.setCaption(line);
    // The name line may come to name a disk image: the hint says which file it speaks of.
    const std::string hint = slotatext.caption() + ": " + line;
    softwareLine.setHint(hint);
    databaseline.setHint(hint);
    useDetectedType.setEnabled(m_detectedMapper >= 0);
    if (autoDetectType.checked() && m_detectedMapper >= 0)
        slota.setItemIndex(m_detectedMapper);
}

void TForm1::forgetCartridge()
{
    m_detectedMapper = -1;
    softwareLine.setCaption("");
    softwareLine.setHint("");
    databaseline.setHint("");
    useDetectedType.setEnabled(false);
}

void TForm1::useDetectedTypeClick()
{
    if (m_detectedMapper >= 0)
        slota.choose(m_detectedMapper);
}

void TForm1::autoDetectTypeClick()
{
    autoDetectType.setChecked(!autoDetectType.checked());
    const std::string path = m_paths.find(m_seams.files, {DetectSettingsFile});
    if (!m_seams.files.writeReplacing(path, std::string("DetectType=") + (autoDetectType.checked() ? "1" : "0") + "\r\n"))
        throw cannotCreateFile(path);
}

void TForm1::loadDetectSetting()
{
    const auto text = m_seams.files.read(m_paths.find(m_seams.files, {DetectSettingsFile}));
    autoDetectType.setChecked(text && text->starts_with("DetectType=1"));
}

} // namespace fern
