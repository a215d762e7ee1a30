/*
 * Turns openMSX hardware descriptions into MachineFile records. readMachineFile parses the bytes
 * with libxml2 in recovering mode, takes the info fields through textOf and walks the devices
 * recursively with readDevices to find the keyboard type and any floppy disk controller; failures
 * go into problem instead of a throw. listMachines scans each folder for NAME.xml files and
 * NAME/hardwareconfig.xml subfolders, then keys them by name in a map, so later folders win and
 * the result comes out in name order.
 */
#include "machines/machine_file.h"

#include "platform/regular_file.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

namespace fern::machines {

namespace {

namespace fs = std::filesystem;

// openMSX's floppy disk controllers, as its descriptions name their elements.
constexpr std::string_view DiskControllers[] = {"WD2793", "MB8877A", "TC8566AF", "Microsol", "SVIFDC"};
// A maker or a model is a few dozen characters; a hostile one is cut before it reaches a label.
constexpr std::size_t TextLimit = 80;

bool named(const xmlNode* node, std::string_view name)
{
    // Nodes that are not elements never match, so text and comments between fields are passed
    // over.
    return node->type == XML_ELEMENT_NODE && name == reinterpret_cast<const char*>(node->name);
}

// The element's own text, its blanks folded; entities are not expanded, so none can blow it up.
std::string textOf(const xmlNode* element)
{
    std::string text;
    // Gathering stops once the text passes four times the limit; the check runs before each child,
    // so the last piece appended can carry it somewhat past.
    for (const xmlNode* child = element->children; child && text.size() <= TextLimit * 4; child = child->next)
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content)
            text += reinterpret_cast<const char*>(child->content);
    std::string folded;
    // Each run of blanks becomes one space and leading blanks are dropped while folded is empty: "
    // Sony\n  HB-F1 " becomes "Sony HB-F1" after the trailing trim.
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank)
            folded += c;
        else if (!folded.empty() && folded.back() != ' ')
            folded += ' ';
    }
    while (!folded.empty() && folded.back() == ' ')
        folded.pop_back();
    // The cut is in bytes.
    if (folded.size() > TextLimit)
        folded.resize(TextLimit);
    return folded;
}

void readDevices(const xmlNode* node, MachineFile& machine)
{
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        const std::string_view name = reinterpret_cast<const char*>(node->name);
        // The first keyboard_type in document order is kept, however deeply it is nested.
        if (name == "keyboard_type" && machine.keyboard.empty())
            machine.keyboard = textOf(node);
        // A controller at any depth under devices counts, and nothing here sets the flag back.
        if (std::find(std::begin(DiskControllers), std::end(DiskControllers), name) != std::end(DiskControllers))
            machine.hasDrive = true;
        readDevices(node->children, machine);
    }
}

// Owns the parser context and the parsed tree and frees the tree first. The context is null if its
// allocation failed, and reading is then skipped, which ends in "not XML".
struct Document {
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    xmlDocPtr document = nullptr;
    ~Document()
    {
        if (document)
            xmlFreeDoc(document);
        if (context)
            xmlFreeParserCtxt(context);
    }
};

} // namespace

int generationRank(std::string_view generation)
{
    const auto at = std::find(std::begin(Generations), std::end(Generations), generation);
    // For example, "MSX2+" gives 2 and "SVI" gives -1.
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
    static std::once_flag initialised;
    // call_once runs the library's setup once even when descriptions are read from several
    // threads.
    std::call_once(initialised, [] { xmlInitParser(); });
    MachineFile machine;
    machine.name = std::move(name);
    // openMSX's own reader is forgiving, and Debian's openMSX 18 ships descriptions that a strict
    // XML reader refuses (an end tag that names another element, "<3bitrgboutput/>", a bare "&"):
    // libxml2 reads them in its recovering mode, never from the network, without expanding entities.
    Document parsed;
    if (parsed.context)
        parsed.document = xmlCtxtReadMemory(parsed.context, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                            nullptr, XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                         XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS);
    const xmlNode* root = parsed.document ? xmlDocGetRootElement(parsed.document) : nullptr;
    if (!root) {
        const xmlError* error = parsed.context ? xmlCtxtGetLastError(parsed.context) : nullptr;
        std::string why = error && error->message ? std::string(error->message).substr(0, TextLimit) : "";
        while (!why.empty() && why.back() == '\n')
            why.pop_back();
        machine.problem = "not XML" + (why.empty() ? "" : " (line " + std::to_string(error->line) + ": " + why + ")");
        return machine;
    }
    if (!named(root, "msxconfig")) {
        machine.problem = "not an openMSX machine description (no <msxconfig>)";
        return machine;
    }
    for (const xmlNode* part = root->children; part; part = part->next) {
        if (named(part, "info")) {
            for (const xmlNode* field = part->children; field; field = field->next) {
                if (named(field, "type"))
                    machine.generation = textOf(field);
                else if (named(field, "manufacturer"))
                    machine.maker = textOf(field);
                else if (named(field, "code"))
                    machine.model = textOf(field);
                else if (named(field, "release_year"))
                    machine.year = textOf(field);
            }
        } else if (named(part, "devices")) {
            readDevices(part->children, machine);
        }
    }
    if (machine.generation.empty()) {
        machine.problem = "no <type> in its <info>";
        // A description without a type is unusable, so its drive flag is cleared and it never
        // counts as a machine with a drive.
        machine.hasDrive = false;
    }
    return machine;
}

std::vector<MachineFile> listMachines(const std::vector<std::pair<std::string, bool>>& folders)
{
    std::map<std::string, MachineFile> found;
    for (const auto& [folder, own] : folders) {
        std::error_code error;
        fs::directory_iterator entries(folder, error);
        // A folder that cannot be opened, or whose listing fails partway, is passed over without a
        // problem entry.
        for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
            const fs::path& entry = entries->path();
            std::string name = entry.filename().string();
            std::string path;
            // "hb.xml" gives the name "hb"; a file named just ".xml" is too short and is skipped.
            if (name.size() > 4 && name.ends_with(".xml")) {
                name.resize(name.size() - 4);
                path = entry.string();
            } else if (std::error_code e; fs::is_directory(entry, e) && fs::exists(entry / "hardwareconfig.xml", e)) {
                path = (entry / "hardwareconfig.xml").string();
            } else {
                continue;
            }
            const FileBytes bytes = readRegularFile(path, MachineFileLimit);
            // A file that cannot be read is parsed as empty, and its "not XML" problem is then
            // replaced by the read failure.
            MachineFile machine = readMachineFile(name, bytes.bytes.value_or(""));
            if (!bytes.bytes)
                machine.problem = "cannot be read (" + bytes.failure + ")";
            machine.path = path;
            machine.ownFolder = own;
            // Assigning by name lets a later folder replace an earlier machine of the same name,
            // and the map then yields them sorted by name.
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
