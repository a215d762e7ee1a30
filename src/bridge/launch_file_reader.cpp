#include "bridge/launch_file_reader.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <utility>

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
    for (MapperFrom from : {MapperFrom::Database, MapperFrom::Guess, MapperFrom::Player})
        if (path && word.toStdString() == wordOf(from))
            return LaunchFacts::Slot{*path, from};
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
    return LaunchFacts{*line, *slot1, *slot2, *diskA, *diskB, *tape};
}

OptionLine optionLineOf(const std::string& line, const LaunchFacts& facts)
{
    using Place = PathValue::Place;
    const std::array<std::pair<Place, const std::string*>, 5> places{{{Place::Slot1, &facts.slot1.path},
                                                                      {Place::Slot2, &facts.slot2.path},
                                                                      {Place::DiskA, &facts.diskA},
                                                                      {Place::DiskB, &facts.diskB},
                                                                      {Place::Tape, &facts.tape}}};
    // The switches between the paths still come from the line; a word run that is one of the
    // launcher's paths is that path.
    OptionLine parsed = parseOptionLine(line, [&places](const std::string& candidate) {
        return std::any_of(places.begin(), places.end(), [&](const auto& place) {
            return !place.second->empty() && *place.second == candidate;
        });
    });
    for (auto& value : parsed.paths)
        for (const auto& [place, path] : places)
            if (value.place == place && !path->empty())
                value.path = *path;
    return parsed;
}

} // namespace fern::bridge
