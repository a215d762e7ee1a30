#pragma once

#include "bridge/bridge.h"
#include "bridge/openmsx_arguments.h"
#include "options/launch_file.h"

#include <optional>
#include <string>
#include <vector>

namespace fern::bridge {

/// openMSX with the option file's game and settings: the machine from the machine file, then
/// openMSX in this process's place, in the present working directory, while a process beside it
/// checks the configuration with `openmsx -testconfig` and tells the player when openMSX refuses it.
class OpenMsxBackend final : public Backend {
public:
    OpenMsxBackend(const Bridge& bridge, std::string optionFile);

    void translate() override;
    std::vector<std::string> arguments() const override { return m_launch.arguments(); }
    std::vector<std::string> notes() const override { return m_launch.notes; }
    std::vector<std::string> said() const override;
    void check() override;
    int run() override;

private:
    /// The game's resume: its state loaded at the start when the launcher found one, and saved
    /// every minute while the game runs.
    void addResume(const LaunchFacts::Resume& resume);
    /// The resume's line and game files beside the states, when the game really starts.
    void writeResumeFiles() const;
    /// Why openMSX refuses the configuration, in the player's words; nothing when it accepts it.
    std::optional<std::string> refusal() const;
    /// The checker's part beside openMSX, whose pidfd is `openmsx`: returns when openMSX accepts
    /// the configuration (or runs all the same), throws Failure once a refused openMSX has ended.
    int checkBeside(int openmsx) const;

    const Bridge& m_bridge;
    std::string m_optionFile;
    OpenMsxLaunch m_launch;
    std::optional<std::string> m_openmsx;
    /// The machine taken in place of the chosen one, for the log; empty when none was.
    std::string m_machineNote;
    std::optional<LaunchFacts::Resume> m_resume;
};

} // namespace fern::bridge
