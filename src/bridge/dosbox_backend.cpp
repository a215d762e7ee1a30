#include "bridge/dosbox_backend.h"

#include "bridge/openmsx_arguments.h"
#include "bridge/processes.h"
#include "platform/native/find_program.h"

namespace fern::bridge {

DosBoxBackend::DosBoxBackend(const Bridge& bridge, std::string program, std::vector<std::string> arguments)
    : m_bridge(bridge), m_program(std::move(program)), m_arguments(std::move(arguments))
{
}

void DosBoxBackend::check()
{
    m_dosbox = findProgram("dosbox");
    if (!m_dosbox)
        throw Failure(m_program + " is a DOS program, and DOSBox, which runs DOS programs here, is not installed. "
                                  "Install it with: sudo apt-get install dosbox");
}

void DosBoxBackend::translate()
{
    try {
        m_stage = std::make_unique<DosStage>();
        m_dosboxArguments = m_stage->prepare(m_program, m_arguments);
    } catch (const std::exception& error) {
        throw Failure(m_program + " cannot be run through DOSBox: " + error.what());
    }
}

int DosBoxBackend::run()
{
    m_bridge.log("Running: " + commandText(*m_dosbox, m_dosboxArguments));
    try {
        return runForwardingSignals(*m_dosbox, m_dosboxArguments);
    } catch (const std::exception& error) {
        throw Failure(m_program + " cannot be run through DOSBox: " + error.what());
    }
}

} // namespace fern::bridge
