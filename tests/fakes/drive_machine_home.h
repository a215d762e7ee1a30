#pragma once

// An openMSX home of a test's own holding a machine of the test's own: the free C-BIOS MSX2 with a
// WD2793 disk controller, whose ROM the test writes into the system ROM folder and names by its
// SHA1 (openMSX finds a system ROM only so).

#include "scratch_files.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <filesystem>
#include <string>

namespace fern::test {

inline constexpr const char* DriveMachine = "Fern_Drive_MSX2";

/// Writes the machine into `home`'s share/machines and its disk ROM into share/systemroms.
inline void writeDriveMachine(const std::filesystem::path& home)
{
    const std::string rom(16 * 1024, '\x42');
    writeFile(home / "share" / "systemroms" / "fern_disk.rom", rom);
    const std::string sha1 =
        QCryptographicHash::hash(QByteArray::fromStdString(rom), QCryptographicHash::Sha1).toHex().toStdString();
    std::string machine = slurp("/usr/share/openmsx/machines/C-BIOS_MSX2.xml");
    const auto replace = [&machine](const std::string& from, const std::string& to) {
        machine.replace(machine.find(from), from.size(), to);
    };
    replace("<manufacturer>C-BIOS</manufacturer>", "<manufacturer>FERN test</manufacturer>");
    replace("<code>MSX2</code>", "<code>Drive 2</code>");
    replace("      <secondary slot=\"2\">",
            "      <secondary slot=\"3\">\n"
            "        <WD2793 id=\"Memory Mapped FDC\">\n"
            "          <connectionstyle>Philips</connectionstyle>\n"
            "          <mem base=\"0x0000\" size=\"0x10000\"/>\n"
            "          <rom><sha1>" + sha1 + "</sha1></rom>\n"
            "          <drives>1</drives>\n"
            "        </WD2793>\n"
            "      </secondary>\n"
            "      <secondary slot=\"2\">");
    writeFile(home / "share" / "machines" / (std::string(DriveMachine) + ".xml"), machine);
}

} // namespace fern::test
