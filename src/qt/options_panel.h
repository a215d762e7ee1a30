#pragma once

// The groups of emulator options: each is bound to the form's option controls, whose handlers
// rebuild the command line.

#include "qt/widget_kit.h"

#include <QGroupBox>

namespace fern {

class TForm1;

/// "Selected MSX Configuration": the pictures of the machine, the game's cover, the FM-PAC and the SCC.
class ConfigurationPanel : public QGroupBox {
public:
    ConfigurationPanel(TForm1& form, WidgetKit& kit);
};

/// "Chipset": machine, video frequency, memory, video memory and screen resolution.
class ChipsetPanel : public QGroupBox {
public:
    ChipsetPanel(TForm1& form, WidgetKit& kit);
};

/// "Sound": the SCC and FM-PAC choices, volume and quality with their values.
class SoundPanel : public QGroupBox {
public:
    SoundPanel(TForm1& form, WidgetKit& kit);
};

/// "Z80 CPU Overclocking" above "PC Hardware" (the PC's sound card and video adapter).
class CpuAndPcHardwarePanel : public QWidget {
public:
    CpuAndPcHardwarePanel(TForm1& form, WidgetKit& kit);
};

/// "Advanced": sprites, VGA, VDP emulation and VDP sync, in one row.
class AdvancedPanel : public QGroupBox {
public:
    AdvancedPanel(TForm1& form, WidgetKit& kit);

    /// A group box as wide as the panel would be, made of the probes' stand-ins (see WidthProbes).
    static QGroupBox* widthProbe(TForm1& form, WidthProbes& probes);
};

} // namespace fern
