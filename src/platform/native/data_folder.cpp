#include "platform/native/data_folder.h"

#include "core/error.h"
#include "platform/native/file_hash.h"
#include "platform/regular_file.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fern {

namespace fs = std::filesystem;

namespace {

struct Stamp {
    std::string hash;
    std::uintmax_t size = 0;
    long long mtime = 0;
};

std::string withSlash(std::string dir)
{
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

[[noreturn]] void fail(const std::string& what, const fs::path& path, const std::string& reason)
{
    throw Error("Cannot " + what + " " + path.string() + ": " + reason);
}

std::string sha256(const fs::path& path)
{
    const auto hash = hashFile(path.string(), QCryptographicHash::Sha256);
    if (!hash)
        fail("read", path, "it cannot be read");
    return hash->hex;
}

long long mtimeOf(const fs::path& path)
{
    // In nanoseconds since 1970, as `stat` gives it, so the manifest reads plainly.
    const auto time = std::chrono::file_clock::to_sys(fs::last_write_time(path));
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
}

using Manifest = std::map<std::string, Stamp>;

Manifest readManifest(const fs::path& path)
{
    Manifest manifest;
    // A line for each file of the template; what cannot be read (a link to a device, a FIFO)
    // is no manifest, so every file there counts as the player's and is kept.
    std::istringstream in(readRegularFile(path, 16u << 20).bytes.value_or(""));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Stamp stamp;
        std::string name;
        // A damaged line is forgotten: its file then counts as the player's and is kept.
        if (fields >> stamp.hash >> stamp.size >> stamp.mtime && fields.get() == ' ' &&
            std::getline(fields, name) && !name.empty())
            manifest[name] = stamp;
    }
    return manifest;
}

void writeManifest(const fs::path& path, const Manifest& manifest)
{
    const fs::path fresh = path.string() + ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        for (const auto& [name, stamp] : manifest)
            out << stamp.hash << ' ' << stamp.size << ' ' << stamp.mtime << ' ' << name << '\n';
        if (!out.flush())
            fail("write", fresh, "the disk refused it");
    }
    std::error_code ec;
    fs::rename(fresh, path, ec);
    if (ec)
        fail("write", path, ec.message());
}

// Copies beside the target first, so that a player never finds half a file.
void copyInto(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    if (ec)
        fail("create folder", to.parent_path(), ec.message());
    // Appended, not "." + a temporary, which draws a false -Wrestrict from GCC 12.
    const fs::path fresh = to.parent_path() / std::string(".").append(to.filename().string()).append(".new");
    fs::copy_file(from, fresh, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(fresh, to, ec);
    if (ec) {
        fs::remove(fresh);
        fail("copy", from, ec.message());
    }
}

} // namespace

TemplateRefresh refreshFromTemplate(const std::string& templateDir, const std::string& dataDir)
try {
    const fs::path source = withSlash(templateDir);
    const fs::path target = withSlash(dataDir);
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec)
        fail("create folder", target, ec.message());
    const fs::path manifestPath = target / TemplateManifestName;
    Manifest manifest = readManifest(manifestPath);
    bool manifestChanged = false;
    TemplateRefresh result;

    fs::recursive_directory_iterator walk(source, ec);
    if (ec)
        fail("read folder", source, ec.message());
    std::set<std::string> inTemplate;
    for (const fs::directory_entry& entry : walk) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = entry.path().lexically_relative(source).generic_string();
        if (name == TemplateManifestName || name.find('\n') != std::string::npos)
            continue;
        inTemplate.insert(name);
        const fs::path copy = target / name;
        const Stamp now{{}, entry.file_size(), mtimeOf(entry.path())};
        const auto known = manifest.find(name);
        const bool present = fs::exists(fs::symlink_status(copy));
        if (present && known != manifest.end() && known->second.size == now.size &&
            known->second.mtime == now.mtime)
            continue; // the template's file is the one copied last time
        if (present && known == manifest.end()) {
            result.kept.push_back(name); // the player's own file of that name
            continue;
        }
        Stamp fresh = now;
        fresh.hash = sha256(entry.path());
        if (!present) {
            copyInto(entry.path(), copy);
            result.added.push_back(name);
        } else if (known->second.hash != fresh.hash) {
            if (!fs::is_regular_file(copy) || sha256(copy) != known->second.hash) {
                result.kept.push_back(name);
                continue;
            }
            copyInto(entry.path(), copy);
            result.replaced.push_back(name);
        }
        manifest[name] = fresh;
        manifestChanged = true;
    }
    // What an older installation brought and this one no longer has (its bridge was once copied
    // here): gone while the player left it as it came, the player's own once changed.
    for (auto known = manifest.begin(); known != manifest.end();) {
        const fs::path copy = target / known->first;
        if (inTemplate.count(known->first)) {
            ++known;
            continue;
        }
        if (fs::is_regular_file(fs::symlink_status(copy)) && sha256(copy) == known->second.hash) {
            fs::remove(copy, ec);
            if (ec)
                fail("remove", copy, ec.message());
            result.removed.push_back(known->first);
        }
        known = manifest.erase(known);
        manifestChanged = true;
    }
    if (manifestChanged)
        writeManifest(manifestPath, manifest);
    for (auto* names : {&result.added, &result.replaced, &result.kept, &result.removed})
        std::sort(names->begin(), names->end());
    return result;
} catch (const fs::filesystem_error& e) {
    fail("refresh", e.path1(), e.code().message());
}

std::optional<std::string> installedTemplate(const std::string& executableDir)
{
    const fs::path bin = fs::path(withSlash(executableDir)).parent_path();
    if (bin.filename() != "bin")
        return std::nullopt;
    const fs::path share = bin.parent_path() / "share" / "fern";
    std::error_code ec;
    if (!fs::is_directory(share, ec))
        return std::nullopt;
    return share.string() + '/';
}

std::optional<std::string> installedBridge(const std::string& executableDir)
{
    return installedProgram(executableDir, "fern-bridge");
}

std::optional<std::string> installedProgram(const std::string& executableDir, const std::string& name)
{
    if (!installedTemplate(executableDir))
        return std::nullopt;
    const fs::path program = fs::path(withSlash(executableDir)).parent_path().parent_path() / "libexec" / "fern" / name;
    std::error_code ec;
    if (!fs::is_regular_file(program, ec))
        return std::nullopt;
    return program.string();
}

std::string playerDataFolder()
{
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return withSlash(data) + "fern/";
    const char* home = std::getenv("HOME");
    return withSlash(home && *home ? home : "/") + ".local/share/fern/";
}

std::string applicationDirectoryOf(const std::string& executableDir, std::string& problem)
{
    const auto templateDir = installedTemplate(executableDir);
    if (!templateDir)
        return executableDir;
    const std::string dataDir = playerDataFolder();
    try {
        refreshFromTemplate(*templateDir, dataDir);
    } catch (const Error& e) {
        problem = e.what();
    }
    return dataDir;
}

} // namespace fern
