#include "machines/machine_file.h"

#include "platform/regular_file.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <filesystem>
#include <map>

namespace fern::machines {

namespace {

namespace fs = std::filesystem;

// openMSX's floppy disk controllers, as its descriptions name their elements.
constexpr std::string_view DiskControllers[] = {"WD2793", "MB8877A", "TC8566AF", "Microsol", "SVIFDC"};
// The descriptions declare no entities; one that does so only to blow a text up is refused.
constexpr int EntityExpansionLimit = 256;
// A maker or a model is a few dozen characters; a hostile one is cut before it reaches a label.
constexpr qsizetype TextLimit = 80;

std::string textOf(QXmlStreamReader& xml)
{
    QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).simplified();
    text.truncate(TextLimit);
    return text.toStdString();
}

} // namespace

int generationRank(std::string_view generation)
{
    const auto at = std::find(std::begin(Generations), std::end(Generations), generation);
    return at == std::end(Generations) ? -1 : static_cast<int>(at - std::begin(Generations));
}

std::string machineTypeOf(std::string_view generation)
{
    if (generation == "MSX")
        return "MSX1";
    if (generation == "MSX2" || generation == "MSX2+")
        return std::string(generation);
    return "";
}

MachineFile readMachineFile(std::string name, const std::string& bytes)
{
    MachineFile machine;
    machine.name = std::move(name);
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    xml.setEntityExpansionLimit(EntityExpansionLimit);
    std::vector<QString> open;
    bool root = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            open.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString element = xml.name().toString();
        if (open.empty() && !(root = element == u"msxconfig"))
            break;
        const bool inInfo = open.size() == 2 && open.back() == u"info";
        const bool inDevices = std::find(open.begin(), open.end(), u"devices") != open.end();
        std::string* field = nullptr;
        if (inInfo && element == u"type")
            field = &machine.generation;
        else if (inInfo && element == u"manufacturer")
            field = &machine.maker;
        else if (inInfo && element == u"code")
            field = &machine.model;
        else if (inInfo && element == u"release_year")
            field = &machine.year;
        else if (inDevices && element == u"keyboard_type" && machine.keyboard.empty())
            field = &machine.keyboard;
        if (field) {
            *field = textOf(xml);
            continue; // readElementText consumed the end element
        }
        if (inDevices && std::find(std::begin(DiskControllers), std::end(DiskControllers), element.toStdString()) !=
                             std::end(DiskControllers))
            machine.hasDrive = true;
        open.push_back(element);
    }
    if (xml.hasError())
        machine.problem = "not well-formed XML (line " + std::to_string(xml.lineNumber()) + ": " +
                          xml.errorString().toStdString() + ")";
    else if (!root)
        machine.problem = "not an openMSX machine description (no <msxconfig>)";
    else if (machine.generation.empty())
        machine.problem = "no <type> in its <info>";
    if (!machine.problem.empty())
        machine.hasDrive = false;
    return machine;
}

std::vector<MachineFile> listMachines(const std::vector<std::pair<std::string, bool>>& folders)
{
    std::map<std::string, MachineFile> found;
    for (const auto& [folder, own] : folders) {
        std::error_code error;
        fs::directory_iterator entries(folder, error);
        for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
            const fs::path& entry = entries->path();
            std::string name = entry.filename().string();
            std::string path;
            if (name.size() > 4 && name.ends_with(".xml")) {
                name.resize(name.size() - 4);
                path = entry.string();
            } else if (std::error_code e; fs::is_directory(entry, e) && fs::exists(entry / "hardwareconfig.xml", e)) {
                path = (entry / "hardwareconfig.xml").string();
            } else {
                continue;
            }
            const FileBytes bytes = readRegularFile(path, MachineFileLimit);
            MachineFile machine = readMachineFile(name, bytes.bytes.value_or(""));
            if (!bytes.bytes)
                machine.problem = "cannot be read (" + bytes.failure + ")";
            machine.path = path;
            machine.ownFolder = own;
            found[name] = std::move(machine);
        }
    }
    std::vector<MachineFile> all;
    all.reserve(found.size());
    for (auto& [name, machine] : found)
        all.push_back(std::move(machine));
    return all;
}

} // namespace fern::machines
