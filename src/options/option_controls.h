#pragma once

// The option controls of the main window, made from the option table: every row's list or slider,
// and the labels and arrows that go with the sliders.

#include "controls/controls.h"
#include "options/option_table.h"

#include <memory>
#include <string>
#include <vector>

namespace fern {

class OptionControls : public ControlGroup {
public:
    /// Makes one list or slider per row of `table`, in its design state (no item selected).
    explicit OptionControls(const OptionTable& table = optionTable());
    OptionControls(const OptionControls&) = delete;
    OptionControls& operator=(const OptionControls&) = delete;

    const OptionTable& table() const { return m_table; }
    /// The control of `row`, a row of table().
    Control& control(const OptionRow& row) const;
    Combo& list(const OptionRow& row) const;
    TrackBar& slider(const OptionRow& row) const;
    /// The row whose control is `control`; nothing for a control that is no option.
    const OptionRow* rowOf(const Control& control) const;

    /// A list's selected index (-1 for none) or a slider's position.
    int value(const OptionRow& row) const;
    /// Selects a list's item without running a handler (an index outside the items selects none),
    /// or moves a slider (clamped; its change handler runs when the position changes).
    void apply(const OptionRow& row, int value) const;
    /// The record text of the row's selected item; empty with no item selected.
    std::string recordText(const OptionRow& row) const { return row.recordText(value(row)); }

private:
    Combo& listNamed(std::string_view name) const;
    TrackBar& sliderNamed(std::string_view name) const;

    OptionTable m_table;
    /// The rows' controls, in row order.
    std::vector<std::unique_ptr<Control>> m_made;

public:
    // "Chipset"
    Combo& computer;
    /// The video frequency.
    Combo& freq;
    /// The main memory.
    Combo& Sram;
    /// The video memory.
    Combo& Svram;
    /// The screen resolution.
    Combo& resolutie;
    // "I/O control": the mapper types of the two cartridge slots
    Combo& slota;
    Combo& slotb;
    // "Sound"
    /// The Konami SCC sound chip, off or on.
    Combo& sccselect;
    Combo& FMPACselect;
    /// The sound volume, 0 to 15.
    TrackBar& volbar;
    /// The volume's number beside its slider.
    Label Label12{*this, "Label12", "15"};
    /// The sound quality, 1 to 5.
    TrackBar& sqbar;
    /// The sound quality's number beside its slider.
    Label Label13{*this, "Label13", "5"};
    // "Z80 CPU Overclocking"
    /// The CPU speed in percent, 1 to 500.
    TrackBar& TrackBar1;
    /// The up and down arrows beside the CPU speed slider.
    SpinButton SpinButton1{*this, "SpinButton1"};
    Label speedlabel{*this, "speedlabel", "100"};
    // "PC Hardware"
    /// The PC sound card.
    Combo& scrd;
    /// The PC video adapter.
    Combo& sadapter;
    // "Advanced"
    Combo& spritegroup;
    /// The VGA mode switch.
    Combo& vgabox;
    /// The VDP emulation.
    Combo& vdpgroup;
    /// The VDP synchronisation.
    Combo& syncbox;
};

/// The options' part of the command line, from `options`' table: each row's switch in row order.
std::string optionSwitches(const OptionControls& options);

} // namespace fern
