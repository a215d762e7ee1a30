#include "bridge/launch_file_reader.h"

#include "options/switches.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <climits>

namespace fern::bridge {

namespace {

std::optional<std::string> bytesOf(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QByteArray hex = value.toString().toLatin1();
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (hex.size() % 2 != 0 || !std::all_of(hex.begin(), hex.end(), isHex))
        return std::nullopt;
    return QByteArray::fromHex(hex).toStdString();
}

/// A path the system could open: one with a NUL would be cut there and name another file, and
/// the system takes none of PATH_MAX bytes or more (the count includes the closing NUL).
std::optional<std::string> pathOf(const QJsonValue& value)
{
    auto path = bytesOf(value);
    if (path && (path->find('\0') != std::string::npos || path->size() >= PATH_MAX))
        return std::nullopt;
    return path;
}

std::optional<LaunchFacts::Slot> slotOf(const QJsonValue& value)
{
    const QJsonObject slot = value.toObject();
    const auto path = pathOf(slot.value("path"));
    const QString word = slot.value("mapperFrom").toString();
    const QJsonValue type = slot.value("mapperType");
    // The six mapper types or none; anything else is no type the launcher writes.
    const double number = type.toDouble(-2);
    if (!path || !type.isDouble() || number != static_cast<int>(number) || number < -1 || number > 5)
        return std::nullopt;
    for (MapperFrom from : {MapperFrom::Database, MapperFrom::Guess, MapperFrom::Player, MapperFrom::Emulator})
        if (word.toStdString() == wordOf(from))
            return LaunchFacts::Slot{*path, from, static_cast<int>(number)};
    return std::nullopt;
}

} // namespace

std::optional<LaunchFacts> readLaunchFile(const std::string& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto line = bytesOf(object.value("optionLine"));
    const auto slot1 = slotOf(object.value("slot1"));
    const auto slot2 = slotOf(object.value("slot2"));
    const auto diskA = pathOf(object.value("diskA"));
    const auto diskB = pathOf(object.value("diskB"));
    const auto tape = pathOf(object.value("tape"));
    if (!line || !slot1 || !slot2 || !diskA || !diskB || !tape)
        return std::nullopt;
    LaunchFacts facts{*line, *slot1, *slot2, *diskA, *diskB, *tape, {}};
    // A launcher before save states wrote no resume: the game starts as it always did.
    const QJsonObject resume = object.value("resume").toObject();
    if (!resume.isEmpty()) {
        const auto stem = bytesOf(resume.value("stem")), resumeLine = bytesOf(resume.value("line")),
                   gameStem = bytesOf(resume.value("gameStem")), game = pathOf(resume.value("game")),
                   load = bytesOf(resume.value("load")), pool = pathOf(resume.value("pool"));
        if (!stem || !resumeLine || !gameStem || !game || !load || !pool)
            return std::nullopt;
        facts.resume = {*stem, *resumeLine, *gameStem, *game, *load, *pool};
    }
    return facts;
}

std::optional<OptionLine> optionLineOf(const std::string& line, const LaunchFacts& facts)
{
    using Place = PathValue::Place;
    // The line as the launcher builds it: the cartridges, the two drives, the switches, the tape.
    const auto piece = [](std::string_view name) { return " " + std::string(name) + " "; };
    std::string head = facts.slot1.path;
    if (!facts.slot2.path.empty())
        head += " " + facts.slot2.path;
    const std::size_t diskA = head.size() + piece(switches::DiskA).size();
    head += piece(switches::DiskA) + facts.diskA;
    const std::size_t diskB = head.size() + piece(switches::DiskB).size();
    head += piece(switches::DiskB) + facts.diskB;
    const std::string tail = piece(switches::Tape) + facts.tape + piece(switches::Verbose) + "0";
    if (line.size() < head.size() + tail.size() || !line.starts_with(head) || !line.ends_with(tail))
        return std::nullopt;
    // The paths' bytes are out of the way before a switch is read: no name can be taken for one.
    OptionLine parsed = parseSwitches(line.substr(head.size(), line.size() - head.size() - tail.size()));
    parsed.paths.clear();
    const auto add = [&](Place place, const std::string& path, std::size_t begin) {
        if (!path.empty())
            parsed.paths.push_back({place, path, begin, begin + path.size()});
    };
    add(Place::Slot1, facts.slot1.path, 0);
    add(Place::Slot2, facts.slot2.path, facts.slot1.path.size() + 1);
    add(Place::DiskA, facts.diskA, diskA);
    add(Place::DiskB, facts.diskB, diskB);
    parsed.switches[std::string(switches::DiskA)] = "";
    parsed.switches[std::string(switches::DiskB)] = "";
    parsed.switches[std::string(switches::Tape)] = "";
    parsed.switches[std::string(switches::Verbose)] = "0";
    add(Place::Tape, facts.tape, line.size() - tail.size() + piece(switches::Tape).size());
    return parsed;
}

} // namespace fern::bridge
