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

Bridge::Bridge(std::string folder) : m_folder(std::move(folder)) {}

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
        for (const auto& argument : backend.arguments())
            std::cout << argument << "\n";
        return 0;
    }
    backend.check();
    return backend.run();
}

} // namespace fern::bridge
