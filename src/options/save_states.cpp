/*
 * Names, finds and dates openMSX save states and writes the Tcl scripts that save, load, resume
 * and autosave them. A game's stem is StatePrefix plus a 16-digit key of its path. A resume stem
 * adds "-resume-" and a key of the launch line. Each saved state is its stem, a dash and openMSX's
 * clock seconds, as an .oms file with an optional .png. The listing functions read game, kind and
 * time back out of plain file names.
 */
#include "options/save_states.h"

#include "core/tcl_word.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <pwd.h>
#include <unistd.h>

namespace fern {

namespace {

constexpr std::string_view Folder = "[file normalize $::env(OPENMSX_USER_DATA)/../savestates]";
// "-1796811894": seconds since the epoch, which openMSX's Tcl gives (it cannot format a time).
bool isStamp(std::string_view text)
{
    // A dash followed by 1 to 19 digits; no sign or other character after the dash is accepted.
    return text.size() >= 2 && text.size() <= 20 && text[0] == '-' &&
           text.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

/// The stamp at the end of a state's name, without its dash; empty when there is none.
std::string_view stampOf(std::string_view name)
{
    const auto dash = name.rfind('-');
    // rfind takes the last dash: "s-resume-k-123" gives "123", while "s-resume-abc" gives nothing
    // because "-abc" is not a stamp.
    return dash == std::string_view::npos || !isStamp(name.substr(dash)) ? std::string_view() : name.substr(dash + 1);
}

std::string in(std::string_view file)
{
    return "[file join $d " + tclWord(file) + "]";
}

} // namespace

std::string openMsxStateFolder()
{
    if (const char* home = std::getenv("OPENMSX_HOME"); home && *home)
        return std::string(home) + "/savestates";
    const char* home = std::getenv("HOME");
    const passwd* account = ::getpwuid(::getuid());
    const std::string own = home && *home ? home : account && account->pw_dir ? account->pw_dir : "";
    return own + "/.openMSX/savestates";
}

std::string stableKey(std::string_view bytes)
{
    // Each byte is xored in and the hash multiplied, all modulo 2^64; the 16 hex digits below are
    // the hash, most significant first, so the same bytes always give the same key.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string key(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4)
        key[static_cast<std::size_t>(i)] = Digits[hash & 0xF];
    return key;
}

std::string gameStateStem(std::string_view gamePath)
{
    return std::string(StatePrefix) + stableKey(gamePath);
}

std::string resumeLine(std::string_view line, std::string_view gamePath)
{
    std::string out(line);
    if (gamePath.empty())
        return out;
    // Every occurrence of the game's path becomes one marker byte, and the search resumes just
    // after the replaced spot; an empty path would match everywhere, hence the early return.
    for (std::size_t at = out.find(gamePath); at != std::string::npos; at = out.find(gamePath, at + 1))
        out.replace(at, gamePath.size(), "\x01");
    return out;
}

std::string resumeKind(std::string_view gameStem)
{
    return std::string(gameStem) + "-resume-";
}

std::string resumeStem(std::string_view gameStem, std::string_view line)
{
    return resumeKind(gameStem) + stableKey(line);
}

std::string resumeLineFile(std::string_view stem)
{
    return std::string(stem) + ".line";
}

std::vector<std::string> statesOf(const std::vector<std::string>& fileNames, std::string_view stem)
{
    std::vector<std::string> names;
    for (std::string_view file : fileNames) {
        if (!file.ends_with(".oms"))
            continue;
        file.remove_suffix(4);
        // Only names whose rest after the stem is exactly a stamp count, so a resume state
        // "stem-resume-…" is not taken for a named state of the game stem.
        if (file.starts_with(stem) && isStamp(file.substr(stem.size())))
            names.emplace_back(file);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string_view x = stampOf(a), y = stampOf(b);
        // Newest first: a longer stamp is the larger number, and stamps of equal length compare as
        // text, descending; "100" comes before "99".
        return x.size() != y.size() ? x.size() > y.size() : x > y;
    });
    return names;
}

std::map<std::string, GameStates> statesByGame(const std::vector<std::string>& fileNames)
{
    std::map<std::string, GameStates> games;
    // The game stem is the prefix plus the 16 key digits; the + 4 is ".oms", so a name must have
    // something after the stem.
    const std::size_t stemSize = StatePrefix.size() + 16;
    for (std::string_view file : fileNames) {
        if (!file.starts_with(StatePrefix) || !file.ends_with(".oms") || file.size() <= stemSize + 4)
            continue;
        file.remove_suffix(4);
        const std::string stem(file.substr(0, stemSize));
        const std::string_view rest = file.substr(stemSize);
        const bool named = isStamp(rest);
        const bool resume = rest.starts_with("-resume-") && !stampOf(rest).empty();
        if (!named && !resume)
            continue;
        GameStates& game = games[stem];
        ++game.count;
        const auto time = stateTime(file);
        if (game.newest.empty() || time > stateTime(game.newest))
            game.newest = std::string(file);
    }
    for (auto& [stem, game] : games)
        game.picture = std::find(fileNames.begin(), fileNames.end(), game.newest + ".png") != fileNames.end();
    return games;
}

std::optional<std::int64_t> stateTime(std::string_view name)
{
    const std::string_view stamp = stampOf(name);
    std::int64_t seconds = 0;
    // from_chars fails on a stamp too large for 64 bits, which isStamp's 19 digits allow; the time
    // is then absent.
    if (stamp.empty() || std::from_chars(stamp.data(), stamp.data() + stamp.size(), seconds).ec != std::errc())
        return std::nullopt;
    return seconds;
}

std::string stateTimeText(std::string_view name)
{
    const auto seconds = stateTime(name);
    if (!seconds)
        return {};
    const std::time_t time = static_cast<std::time_t>(*seconds);
    std::tm local{};
    if (!::localtime_r(&time, &local))
        return {};
    static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[32];
    // Local time as day, month abbreviation and 24-hour time, for example "7 Mar 09:05"; the year
    // is left out.
    std::snprintf(text, sizeof text, "%d %s %02d:%02d", local.tm_mday, Months[local.tm_mon], local.tm_hour, local.tm_min);
    return text;
}

std::string keptAsideName(std::string_view name)
{
    std::string aside(name);
    // 8 is the length of "-resume-": "g-resume-k-123" becomes "g-unloadable-k-123", while a named
    // state "g-123" becomes "g-123-unloadable".
    if (const auto at = aside.find("-resume-"); at != std::string::npos)
        aside.replace(at, 8, "-unloadable-");
    else
        aside += "-unloadable";
    return aside;
}

std::string saveStateScript(std::string_view stem, std::optional<std::string_view> replacing)
{
    // Saves under stem-saving and renames only after success; on failure the temporary files are
    // deleted and the error rethrown before any older file is touched.
    const std::string temporary = std::string(stem) + "-saving";
    std::string body = "set d " + std::string(Folder) + "; ";
    body += "if {[catch {savestate " + tclWord(temporary) + "} e]} {catch {file delete -- " + in(temporary + ".oms") +
            " " + in(temporary + ".png") + "}; error $e}; ";
    body += "set n " + tclWord(std::string(stem) + "-") + "[clock seconds]; ";
    body += "file rename -force -- " + in(temporary + ".oms") + " [file join $d $n.oms]; ";
    body += "if {[file exists " + in(temporary + ".png") + "]} {file rename -force -- " + in(temporary + ".png") +
            " [file join $d $n.png]}; ";
    // Deletes the older files that start with replacing, keeping the new state's files and the
    // stem's line file; this runs only once the new state is in place.
    if (replacing)
        body += "foreach f [glob -nocomplain -tails -directory $d " + tclWord(std::string(*replacing) + "*") +
                "] {if {![string match $n.* $f] && ![string equal $f " + tclWord(resumeLineFile(stem)) +
                "]} {file delete -- [file join $d $f]}}; ";
    body += "return $n";
    return "apply {{} {" + body + "}}";
}

std::string loadStateScript(std::string_view name)
{
    return "loadstate " + tclWord(name);
}

std::string resumeScript(std::string_view name, std::string_view poolFolder)
{
    std::string body;
    if (!poolFolder.empty())
        body += "catch {filepool add -path " + tclWord(poolFolder) + " -types {rom disk}}; ";
    // d is set inside the failure branch, before in() uses it; each rename is caught, so a missing
    // .png does not stop the other rename.
    body += "if {[catch {" + loadStateScript(name) + "} e]} {set d " + std::string(Folder) + "; ";
    const std::string aside = keptAsideName(name);
    for (const char* kind : {".oms", ".png"})
        body += "catch {file rename -force -- " + in(std::string(name) + kind) + " " + in(aside + kind) + "}; ";
    body += "return \"failed: $e\"}; return ok";
    return "set " + std::string(ResumedVariable) + " [apply {{} {" + body + "}}]";
}

std::string autosaveScript(std::string_view stem, std::string_view replacing, int seconds)
{
    const std::string every = "after realtime " + std::to_string(seconds) + " ::fern_autosave";
    // Errors of one save are caught, so the procedure always schedules itself again; the trailing
    // after starts the first round.
    return "proc ::fern_autosave {} {catch {" + saveStateScript(stem, replacing) + "}; " + every + "}; " + every;
}

std::string gameRecordText(const GameRecord& record)
{
    return record.sha1 + "\n" + record.path;
}

GameRecord readGameRecord(std::string_view text)
{
    constexpr std::size_t Digits = 40;
    // Only 40 lowercase hex digits followed by a line end count as a SHA1; anything else makes the
    // whole text the path.
    const bool sha1 = text.size() > Digits && text[Digits] == '\n' &&
                      text.substr(0, Digits).find_first_not_of("0123456789abcdef") == std::string_view::npos;
    // An empty SHA1 (it could not be taken) leaves the line end before the path.
    if (!sha1 && text.starts_with('\n'))
        return {{}, std::string(text.substr(1))};
    return sha1 ? GameRecord{std::string(text.substr(0, Digits)), std::string(text.substr(Digits + 1))}
                : GameRecord{{}, std::string(text)};
}

} // namespace fern
