/*
 * Gathers every control of the main window into one list by asking each control group that
 * Form1Controls inherits for its own controls.
 */
#include "msx/form1_controls.h"

namespace fern {

std::vector<Control*> Form1Controls::controls() const
{
    std::vector<Control*> all;
    // Each group is reached through a cast of this to its base, so the result keeps this fixed
    // group order, each group's controls in its own order.
    for (const ControlGroup* group : std::initializer_list<const ControlGroup*>{
             static_cast<const BrowserControls*>(this), static_cast<const IoControls*>(this),
             static_cast<const OptionControls*>(this), static_cast<const BrainBoxControls*>(this),
             static_cast<const RecordPanelControls*>(this), static_cast<const MusicPanelControls*>(this),
             static_cast<const WindowControls*>(this), static_cast<const MenuControls*>(this),
             static_cast<const RunningControls*>(this)})
        all.insert(all.end(), group->controls().begin(), group->controls().end());
    return all;
}

} // namespace fern
