#pragma once

#include "options/launch_file.h"

#include <functional>
#include <string>
#include <vector>

namespace fern::bridge {

/// One emulator behind the bridge. The bridge calls its steps in this order: translate what the
/// launcher asks for, check that the emulator is there and accepts it, run it. A second emulator
/// for the same games is one more class of this kind.
class Backend {
public:
    virtual ~Backend() = default;
    /// Forms the emulator's command line from the launcher's request; throws Failure when nothing
    /// could run.
    virtual void translate() = 0;
    /// The command line translate() formed, without the program's own name.
    virtual std::vector<std::string> arguments() const = 0;
    /// What the player should know although the game starts.
    virtual std::vector<std::string> notes() const = 0;
    /// Each choice of the player that this launch leaves out or ignores, one line each, as the
    /// log holds them: SaidPrefix, then the status line's part, ". " and more.
    virtual std::vector<std::string> said() const { return {}; }
    /// Throws Failure, with the reason in the player's words, when the emulator is missing or
    /// refuses the command line. An emulator whose own check is slow may leave the refusal to run().
    virtual void check() = 0;
    /// Runs the emulator: returns its exit status, or never when it takes this process's place.
    /// Throws Failure when it cannot be started, or, in a process of its own beside the emulator,
    /// when the emulator refused the command line and ended.
    virtual int run() = 0;
};

/// The bridge between the launcher and the emulators of Linux, living in the application
/// directory's emulator folder beside its machine file and its log.
class Bridge {
public:
    /// Says the notes of a launch to the player, all in one text.
    using Tell = std::function<void(const std::string& notes)>;

    /// `folder` is the bridge's own folder with a trailing '/'; its parent is the application
    /// directory. `tell` says a launch's notes (a window on a desktop).
    explicit Bridge(std::string folder, Tell tell = {});

    /// Translates, checks and runs `backend` and returns its exit status (when it returns at all);
    /// the notes of a launch that passed its check are told once, before the run. With `dryRun`
    /// it prints the arguments one a line (the notes on stderr) after the translation, and runs
    /// nothing. Throws Failure with the reason when the game cannot start.
    int run(Backend& backend, bool dryRun) const;

    /// The bridge's own folder, with a trailing '/'.
    const std::string& folder() const { return m_folder; }
    /// The log of the last run, rewritten by every run.
    std::string logPath() const { return m_folder + BridgeLogName; }
    /// Rewrites the log with `text`; a log that cannot be written is not worth a failure.
    void log(const std::string& text) const;

private:
    std::string m_folder;
    Tell m_tell;
};

/// `program` and its arguments as one line for the log, arguments with blanks or quotes in quotes.
std::string commandText(const std::string& program, const std::vector<std::string>& arguments);

} // namespace fern::bridge
