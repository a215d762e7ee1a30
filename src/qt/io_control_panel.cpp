/*
 * Builds the "I/O control" group: two cartridge slot boxes, two disk drive boxes and two tall
 * arrow buttons, all bound to the form's models through the kit. Three local builders make a slot,
 * a drive and a mover. The four boxes are kept in m_dropAreas with the place a dropped file goes,
 * and the grid is filled from that list by index. Every widget gets an accessible name built from
 * its box's title, so the same title drives both the visible and the spoken text.
 */
#include "qt/io_control_panel.h"

#include "msx/form1.h"
#include "qt/stored_pictures.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace fern {

IoControlPanel::IoControlPanel(TForm1& form, WidgetKit& kit) : QGroupBox("I/O control")
{
    setObjectName("GroupBox3");
    auto* layout = tight(new QGridLayout(this), 3, 3);

    // Each place is named for a screen reader, its small button for what it does.
    const auto slot = [&kit](const QString& title, const QString& name, Combo& mapper, Label& text, Button& clear) {
        auto* group = groupBox(title, name);
        group->setAccessibleName(title);
        // The mapper combo and its clear button share row 0; the bound label spans both columns in
        // row 1.
        auto* grid = tight(new QGridLayout(group), 3, 0);
        grid->addWidget(kit.combo(mapper, title + " mapper", 118), 0, 0);
        auto* empty = kit.button(clear, 24);
        empty->setAccessibleName("Empty " + title.toLower());
        grid->addWidget(empty, 0, 1);
        auto* label = new QLabel;
        kit.bind().label(text, label, title);
        grid->addWidget(label, 1, 0, 1, 2);
        return group;
    };
    const auto drive = [&kit](const QString& title, const QString& name, Label& text, Button& reset) {
        auto* group = groupBox(title, name);
        group->setAccessibleName(title);
        auto* row = tight(new QHBoxLayout(group), 3, 2);
        auto* label = new QLabel;
        label->setMinimumWidth(118);
        label->setFixedHeight(RowHeight);
        kit.bind().label(text, label, title);
        row->addWidget(label, 1);
        auto* blank = kit.button(reset, 24);
        // right(1) takes the title's last character, so "Diskdrive A" gives a name ending in
        // "drive A".
        blank->setAccessibleName("Put the default disk back into drive " + title.right(1));
        row->addWidget(blank);
        return group;
    };
    const auto mover = [&kit](Button& model, const QString& spokenAs) {
        auto* widget = kit.button(model, 18);
        widget->setIcon(stored::moveDown());
        widget->setIconSize(QSize(10, 22));
        widget->setAccessibleName(spokenAs);
        // A mover spans two grid rows, so it asks for at least two rows' height and expands
        // vertically to fill them.
        widget->setMinimumHeight(2 * RowHeight);
        widget->setMaximumHeight(QWIDGETSIZE_MAX);
        widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        return widget;
    };

    m_dropAreas = {
        {slot("Cartridge slot 1", "GroupBox6", form.slota, form.slotatext, form.Clear1), DropTarget::Slot1},
        {slot("Cartridge slot 2", "GroupBox7", form.slotb, form.slotbtext, form.Clear2), DropTarget::Slot2},
        {drive("Diskdrive A", "drives", form.diskatext, form.Button1), DropTarget::DriveA},
        {drive("Diskdrive B", "GroupBox1", form.diskbtext, form.Button3), DropTarget::DriveB},
    };
    // The indices follow the order m_dropAreas was filled: 0 and 1 are the slots, 2 and 3 the
    // drives, so reordering that list moves the boxes in the grid too.
    layout->addWidget(m_dropAreas[0].first, 0, 0);
    layout->addWidget(m_dropAreas[1].first, 1, 0);
    // Spanning rows 0 and 1 of column 1 puts this arrow beside both slots; the second arrow spans
    // the drives' rows 2 and 3 the same way.
    layout->addWidget(mover(form.BitBtn1, "Move the cartridge to slot 2"), 0, 1, 2, 1);
    layout->addWidget(m_dropAreas[2].first, 2, 0);
    layout->addWidget(m_dropAreas[3].first, 3, 0);
    layout->addWidget(mover(form.BitBtn2, "Move the disk to drive B"), 2, 1, 2, 1);
}

} // namespace fern
