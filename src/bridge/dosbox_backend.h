#pragma once

#include "bridge/bridge.h"
#include "bridge/dos_stage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fern::bridge {

/// A DOS program run in DOSBox (cycles=max) on a staging folder of its own, which is gone with
/// this object; the bridge waits for DOSBox and ends with its status.
class DosBoxBackend final : public Backend {
public:
    DosBoxBackend(const Bridge& bridge, std::string program, std::vector<std::string> arguments);

    void translate() override;
    std::vector<std::string> arguments() const override { return m_dosboxArguments; }
    std::vector<std::string> notes() const override { return {}; }
    void check() override;
    int run() override;

private:
    const Bridge& m_bridge;
    std::string m_program;
    std::vector<std::string> m_arguments;
    std::unique_ptr<DosStage> m_stage;
    std::vector<std::string> m_dosboxArguments;
    std::optional<std::string> m_dosbox;
};

} // namespace fern::bridge
