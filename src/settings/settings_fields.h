#pragma once

// The sixteen one-character fields at the head of the settings line, in file order: the one place
// that says which control each position holds. Saving, loading and the messages all read it.

#include "msx/form1.h"

#include <array>

namespace fern {

/// One field: its name in messages and the control it holds, either an option list or a slider.
struct SettingsField {
    const char* name;
    Combo TForm1::*list = nullptr;
    TrackBar TForm1::*slider = nullptr;

    /// The list's selected index (-1 for none) or the slider's position.
    int value(const TForm1& form) const { return list ? (form.*list).itemIndex() : (form.*slider).position(); }
    /// Selects the list's item without running a handler, or moves the slider (clamped, running its
    /// change handler when the position changes).
    void apply(TForm1& form, int value) const
    {
        if (list)
            (form.*list).setItemIndex(value);
        else
            (form.*slider).setPosition(value);
    }
};

/// Positions 1 to 16 of the settings line.
inline constexpr std::array<SettingsField, 16> SettingsFields{{
    {"machine", &TForm1::computer},
    {"video frequency", &TForm1::freq},
    {"main memory", &TForm1::Sram},
    {"video memory", &TForm1::Svram},
    {"mapper type of slot 1", &TForm1::slota},
    {"mapper type of slot 2", &TForm1::slotb},
    {"sound quality", nullptr, &TForm1::sqbar},
    {"screen resolution", &TForm1::resolutie},
    {"FM-PAC", &TForm1::FMPACselect},
    {"SCC", &TForm1::sccselect},
    {"sprites", &TForm1::spritegroup},
    {"VDP emulation", &TForm1::vdpgroup},
    {"VGA", &TForm1::vgabox},
    {"sync VDP", &TForm1::syncbox},
    {"PC video adapter", &TForm1::sadapter},
    {"PC sound card", &TForm1::scrd},
}};

} // namespace fern
