#include "machines/openmsx_places.h"

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace fern::machines {

namespace {

constexpr const char* SystemShare = "/usr/share/openmsx";

std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

} // namespace

std::string openMsxHome()
{
    if (const char* home = std::getenv("OPENMSX_HOME"); home && *home)
        return home;
    return homeFolder() + "/.openMSX";
}

std::string userSystemRoms()
{
    return openMsxHome() + "/share/systemroms";
}

std::string shownSystemRoms()
{
    const std::string folder = userSystemRoms();
    const std::string home = homeFolder();
    if (home != "/" && folder.size() > home.size() && folder.starts_with(home) && folder[home.size()] == '/')
        return "~" + folder.substr(home.size());
    return folder;
}

std::vector<std::pair<std::string, bool>> machineFolders()
{
    return {{std::string(SystemShare) + "/machines", false}, {openMsxHome() + "/share/machines", true}};
}

std::vector<std::string> systemRomFolders()
{
    return {std::string(SystemShare) + "/systemroms", userSystemRoms()};
}

} // namespace fern::machines
