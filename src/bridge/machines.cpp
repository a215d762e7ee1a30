#include "bridge/machines.h"

#include "machines/machine_choice.h"

namespace fern::bridge {

Machines::Machines()
    : m_machines{{{"MSX1", 50}, "C-BIOS_MSX1"},   {{"MSX1", 60}, "C-BIOS_MSX1_BR"},
                 {{"MSX2", 50}, "C-BIOS_MSX2"},   {{"MSX2", 60}, "C-BIOS_MSX2_BR"},
                 {{"MSX2+", 50}, "C-BIOS_MSX2+"}, {{"MSX2+", 60}, "C-BIOS_MSX2+_BR"}}
{
}

void Machines::read(const std::string& text)
{
    for (const machines::Row& row : machines::readRows(text))
        m_machines[{row.type, row.frequency}] = row.machine;
}

const std::string& Machines::machine(const std::string& type, int frequency) const
{
    return m_machines.at({type, frequency});
}

void Machines::choose(const std::string& type, int frequency, std::string machine)
{
    m_machines[{type, frequency}] = std::move(machine);
}

bool Machines::hasDrive(const std::string& machine) const
{
    const auto known = m_drives.find(machine);
    return known != m_drives.end() ? known->second : !isCBios(machine);
}

bool isCBios(const std::string& machine)
{
    return machine.rfind("C-BIOS_", 0) == 0;
}

} // namespace fern::bridge
