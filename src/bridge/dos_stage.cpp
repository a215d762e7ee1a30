#include "bridge/dos_stage.h"

#include "bridge/option_line.h"
#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include <unistd.h>

namespace fern::bridge {

namespace fs = std::filesystem;

namespace {

std::string dosLetters(std::string_view text, std::size_t most)
{
    static constexpr std::string_view allowed = "!#$%&'()-@^_`{}";
    std::string letters;
    for (char c : text) {
        if (letters.size() == most)
            break;
        if (c >= 'a' && c <= 'z')
            letters += static_cast<char>(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || allowed.find(c) != std::string_view::npos)
            letters += c;
    }
    return letters;
}

// Characters DOSBox's mount command and a DOS command line take without quoting.
bool plainFolder(std::string_view path)
{
    return !path.empty() && path.front() == '/' && std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
               c == '_' || c == '-';
    });
}

void write(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("Cannot write " + path.string() + " in the DOS staging folder");
}

} // namespace

std::string dosName(const std::string& fileName, const std::set<std::string>& taken)
{
    const auto dot = fileName.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot != 0;
    std::string stem = dosLetters(std::string_view(fileName).substr(0, hasExtension ? dot : fileName.size()), 8);
    const std::string extension = hasExtension ? dosLetters(std::string_view(fileName).substr(dot + 1), 3) : "";
    if (stem.empty())
        stem = "FILE";
    const auto named = [&](const std::string& first) { return extension.empty() ? first : first + "." + extension; };
    std::string name = named(stem);
    for (int number = 1; taken.count(name) != 0; ++number) {
        // Appended, not "~" + a temporary, which draws a false -Wrestrict from GCC 12.
        const std::string tail = std::string("~").append(std::to_string(number));
        name = named(stem.substr(0, 8 - tail.size()) + tail);
    }
    return name;
}

DosStage::DosStage()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (tmp && plainFolder(tmp) ? std::string(tmp) : std::string("/tmp")) + "/fern-dos-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("Cannot make a staging folder for DOSBox (" + pattern + "): " + std::strerror(errno));
    m_folder = pattern;
    m_drive = m_folder + "/c";
    fs::create_directory(m_drive);
}

DosStage::~DosStage()
{
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

std::vector<std::string> DosStage::prepare(const std::string& program, const std::vector<std::string>& arguments)
{
    // The program sees its own folder as C:\EMU, so it finds the files it keeps beside itself.
    const fs::path programFolder = fs::absolute(program).parent_path();
    const fs::path emu = fs::path(m_drive) / "EMU";
    m_taken.insert("EMU");
    fs::create_directory(emu);
    std::set<std::string> emuTaken;
    std::string programName;
    for (const auto& entry : fs::directory_iterator(programFolder)) {
        const std::string name = dosName(entry.path().filename().string(), emuTaken);
        emuTaken.insert(name);
        fs::create_symlink(entry.path(), emu / name);
        if (entry.path().filename() == fs::path(program).filename())
            programName = name;
    }

    std::string commandLine = "C:\\EMU\\" + programName;
    for (const auto& argument : arguments) {
        std::error_code error;
        if (argument.size() > 1 && argument.front() == '@')
            commandLine += " @" + translatedOptionFile(argument.substr(1));
        else if (fs::is_regular_file(argument, error))
            commandLine.append(" ").append(link(argument)); // " " + a temporary: a false -Wrestrict in GCC 12
        else
            commandLine += " " + argument;
    }

    const std::string settings = m_folder + "/dosbox.conf";
    write(settings, "[sdl]\nfullscreen=false\nautolock=false\n[cpu]\ncore=auto\ncycles=max\n");
    return {"-noautoexec", "-conf", settings,    "-c", "mount c " + m_drive, "-c", "c:", "-c",
            commandLine,   "-c",    "exit"};
}

// The DOS name of `path` on drive C:, linked to the file when it exists. A relative name that is
// not there stays as it is (it still means "in the current directory"); an absolute one becomes a
// DOS name on C: where the program may make the file.
std::string DosStage::link(const std::string& path)
{
    std::error_code error;
    const bool exists = fs::exists(path, error);
    if (!exists && fs::path(path).is_relative())
        return path;
    const std::string name = dosName(fs::path(path).filename().string(), m_taken);
    m_taken.insert(name);
    if (exists)
        fs::create_symlink(fs::absolute(path), fs::path(m_drive) / name);
    return "C:\\" + name;
}

std::string DosStage::translatedOptionFile(const std::string& path)
{
    const FileBytes bytes = readRegularFile(path, OptionFileLimit);
    if (!bytes.bytes)
        throw std::runtime_error("The option file " + path + " cannot be read: " + bytes.failure);
    std::string line = firstLine(*bytes.bytes);
    const OptionLine parsed = parseOptionLine(line, [](const std::string& candidate) {
        std::error_code error;
        return fs::is_regular_file(candidate, error);
    });
    // Named in the order of the line, replaced from its end so the earlier places stay valid.
    std::vector<std::string> names;
    for (const auto& value : parsed.paths)
        names.push_back(link(value.path));
    for (std::size_t index = parsed.paths.size(); index-- > 0;)
        line.replace(parsed.paths[index].begin, parsed.paths[index].end - parsed.paths[index].begin, names[index]);
    const std::string name = dosName(fs::path(path).filename().string(), m_taken);
    m_taken.insert(name);
    write(fs::path(m_drive) / name, line + "\r\n");
    return "C:\\" + name;
}

} // namespace fern::bridge
