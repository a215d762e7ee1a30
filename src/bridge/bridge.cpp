#include "bridge/bridge.h"

#include <fstream>
#include <iostream>

namespace fern::bridge {

std::string commandText(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string text = program;
    for (const auto& argument : arguments)
        text += argument.find_first_of(" \"'") == std::string::npos ? " " + argument : " \"" + argument + "\"";
    return text;
}

Bridge::Bridge(std::string folder, Tell tell) : m_folder(std::move(folder)), m_tell(std::move(tell)) {}

void Bridge::log(const std::string& text) const
{
    std::ofstream(logPath(), std::ios::binary) << text << "\n";
}

int Bridge::run(Backend& backend, bool dryRun) const
{
    backend.translate();
    if (dryRun) {
        for (const auto& note : backend.notes())
            std::cerr << "note: " << note << "\n";
        for (const auto& line : backend.said())
            std::cerr << line << "\n";
        for (const auto& argument : backend.arguments())
            std::cout << argument << "\n";
        return 0;
    }
    backend.check();
    if (const auto notes = backend.notes(); !notes.empty() && m_tell) {
        std::string text;
        for (const auto& note : notes)
            text += (text.empty() ? "" : "\n\n") + note;
        m_tell(text);
    }
    return backend.run();
}

} // namespace fern::bridge
