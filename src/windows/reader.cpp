#include "windows/reader.h"

#include "core/error.h"
#include "platform/file_system.h"

#include <string_view>
#include <vector>

namespace fern {

namespace {

// Our texts are a few kilobytes; a file of many megabytes would only freeze the viewer.
constexpr std::size_t TextFileLimit = 8u << 20;

/// `text` cut at its line ends (CR LF or LF); a line end at the very end starts no empty line.
std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

} // namespace

Treader::Treader()
{
    Button1.onClick = [this] { Button1Click(); };
    Quit1.onClick = [this] { Quit1Click(); };
}

void Treader::showFile(std::string caption, const FileSystem& files, const std::string& path)
{
    reader.setCaption(std::move(caption));
    const auto text = files.read(path, TextFileLimit);
    if (!text)
        throw cannotOpenFile(path);
    fmsxman.setLines(linesOf(*text));
    reader.show();
}

void Treader::Button1Click() { reader.close(); }

void Treader::Quit1Click() { reader.close(); }

} // namespace fern
