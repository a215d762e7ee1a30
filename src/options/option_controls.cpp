/*
 * Builds one control per option row and finds them again by row, by name or by control. The table
 * is copied into m_table and m_made is filled from that copy in row order, so the control of row i
 * is m_made[i]. control(), rowOf() and the named references all rest on that index match.
 */
#include "options/option_controls.h"

#include <algorithm>
#include <stdexcept>

namespace fern {

namespace {

std::vector<std::unique_ptr<Control>> makeControls(ControlGroup& group, const OptionTable& table)
{
    std::vector<std::unique_ptr<Control>> made;
    for (const OptionRow& row : table) {
        if (row.kind == OptionRow::Kind::List)
            made.push_back(std::make_unique<Combo>(group, row.control, row.items));
        else
            made.push_back(std::make_unique<TrackBar>(group, row.control, row.min, row.max, row.start));
    }
    return made;
}

} // namespace

// The named references are bound by looking up m_made, so m_table and m_made must be declared
// before them: members are initialised in declaration order, not in this list's order.
OptionControls::OptionControls(const OptionTable& table)
    : m_table(table), m_made(makeControls(*this, m_table)), computer(listNamed("computer")), freq(listNamed("freq")),
      Sram(listNamed("Sram")), Svram(listNamed("Svram")), resolutie(listNamed("resolutie")), slota(listNamed("slota")),
      slotb(listNamed("slotb")), sccselect(listNamed("sccselect")), FMPACselect(listNamed("FMPACselect")),
      volbar(sliderNamed("volbar")), sqbar(sliderNamed("sqbar")), TrackBar1(sliderNamed("TrackBar1")),
      scrd(listNamed("scrd")), sadapter(listNamed("sadapter")), spritegroup(listNamed("spritegroup")),
      vgabox(listNamed("vgabox")), vdpgroup(listNamed("vdpgroup")), syncbox(listNamed("syncbox"))
{
}

Control& OptionControls::control(const OptionRow& row) const
{
    // The row itself, or a row of the same name from another copy of the table.
    for (std::size_t i = 0; i < m_table.size(); ++i)
        if (&m_table[i] == &row)
            return *m_made[i];
    // A row from another copy of the table, such as optionTable(), is not found by address, so its
    // control name picks the control.
    for (std::size_t i = 0; i < m_table.size(); ++i)
        if (m_table[i].control == row.control)
            return *m_made[i];
    throw std::out_of_range("not an option of these controls: " + row.control);
}

Combo& OptionControls::list(const OptionRow& row) const
{
    // A row whose kind does not match its control makes this reference dynamic_cast throw
    // std::bad_cast.
    return dynamic_cast<Combo&>(control(row));
}

TrackBar& OptionControls::slider(const OptionRow& row) const
{
    return dynamic_cast<TrackBar&>(control(row));
}

const OptionRow* OptionControls::rowOf(const Control& control) const
{
    for (std::size_t i = 0; i < m_made.size(); ++i)
        if (m_made[i].get() == &control)
            return &m_table[i];
    return nullptr;
}

int OptionControls::value(const OptionRow& row) const
{
    return row.kind == OptionRow::Kind::List ? list(row).itemIndex() : slider(row).position();
}

void OptionControls::apply(const OptionRow& row, int value) const
{
    if (row.kind == OptionRow::Kind::List)
        list(row).setItemIndex(value);
    else
        slider(row).setPosition(value);
}

Combo& OptionControls::listNamed(std::string_view name) const
{
    // Qualified because the member rowOf hides the namespace function of the same name.
    return list(fern::rowOf(m_table, name));
}

TrackBar& OptionControls::sliderNamed(std::string_view name) const
{
    return slider(fern::rowOf(m_table, name));
}

} // namespace fern
