#pragma once

#include <string>
#include <vector>

namespace fern::bridge {

/// The bridge between the launcher and the emulators of Linux, living in the application
/// directory's emulator folder beside its machine file and its log.
class Bridge {
public:
    /// `folder` is the bridge's own folder with a trailing '/'; its parent is the application directory.
    explicit Bridge(std::string folder);

    /// Reads the option file and starts openMSX in its place, in the present working directory,
    /// once `openmsx -testconfig` has accepted the configuration; with `dryRun` it prints the
    /// openMSX arguments one a line instead and starts nothing. Returns only with a dry run;
    /// throws Failure with the reason when openMSX cannot start the game.
    void runOpenMsx(const std::string& optionFile, bool dryRun);

    /// Runs the DOS `program` with `arguments` in DOSBox on a staging folder of its own and waits
    /// for it; the folder is gone when this returns. Returns DOSBox's exit status; throws Failure
    /// when DOSBox is missing or the staging folder cannot be made.
    int runDos(const std::string& program, const std::vector<std::string>& arguments);

    /// The log of the last run, rewritten by every run.
    std::string logPath() const { return m_folder + "bridge.log"; }
    /// Rewrites the log with `text`; a log that cannot be written is not worth a failure.
    void log(const std::string& text) const;

private:
    std::string m_folder;
};

} // namespace fern::bridge
