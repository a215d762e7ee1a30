#pragma once

#include "msx/form1.h"

#include <string>
#include <vector>

namespace fern::test {

/// What must hold after any load, whatever the file held: every list shows an item or none,
/// every slider stands in its range, and the speed label follows its slider. Empty when all hold.
inline std::string settingsInvariantBroken(const TForm1& form)
{
    for (const OptionRow& row : form.table()) {
        if (row.kind == OptionRow::Kind::List) {
            const Combo& list = form.list(row);
            if (list.itemIndex() < -1 || list.itemIndex() >= list.count())
                return list.name() + " index " + std::to_string(list.itemIndex());
        } else if (const TrackBar& bar = form.slider(row); bar.position() < bar.min() || bar.position() > bar.max()) {
            return bar.name() + " position " + std::to_string(bar.position());
        }
    }
    if (form.speedlabel.caption() != std::to_string(form.TrackBar1.position()))
        return "speed label " + form.speedlabel.caption();
    if (form.editline.text().find_first_of("\r\n") != std::string::npos)
        return "line break in the command line";
    return {};
}

} // namespace fern::test
