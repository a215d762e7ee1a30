#include "bridge/machines.h"

#include <sstream>
#include <stdexcept>

namespace fern::bridge {

Machines::Machines()
    : m_machines{{{"MSX1", 50}, "C-BIOS_MSX1"},   {{"MSX1", 60}, "C-BIOS_MSX1_BR"},
                 {{"MSX2", 50}, "C-BIOS_MSX2"},   {{"MSX2", 60}, "C-BIOS_MSX2_BR"},
                 {{"MSX2+", 50}, "C-BIOS_MSX2+"}, {{"MSX2+", 60}, "C-BIOS_MSX2+_BR"}}
{
}

void Machines::read(const std::string& text)
{
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string type, frequency, machine, more;
        if (!(words >> type) || type.front() == '#')
            continue;
        words >> frequency >> machine >> more;
        const bool known = m_machines.count({type, 50}) != 0 && (frequency == "50Hz" || frequency == "60Hz");
        if (!known || machine.empty() || !more.empty())
            throw std::runtime_error("line " + std::to_string(number) + " (\"" + line +
                                     "\") is not TYPE FREQUENCY MACHINE, with TYPE MSX1, MSX2 or MSX2+ "
                                     "and FREQUENCY 50Hz or 60Hz");
        m_machines[{type, frequency == "60Hz" ? 60 : 50}] = machine;
    }
}

const std::string& Machines::machine(const std::string& type, int frequency) const
{
    return m_machines.at({type, frequency});
}

bool isCBios(const std::string& machine)
{
    return machine.rfind("C-BIOS_", 0) == 0;
}

} // namespace fern::bridge
