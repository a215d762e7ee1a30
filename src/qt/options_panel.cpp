#include "qt/options_panel.h"

#include "msx/form1.h"
#include "qt/stored_pictures.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

namespace fern {

ConfigurationPanel::ConfigurationPanel(TForm1& form, WidgetKit& kit) : QGroupBox("Selected MSX Configuration")
{
    setObjectName("GroupBox4");
    auto* layout = tight(new QGridLayout(this), 4, 3);
    const auto picture = [&kit](Picture& model, const QString& name, QSize size, bool stretch,
                                QPixmap (*stored)() = nullptr) {
        auto* widget = new PictureBox;
        if (stored)
            widget->setStoredPicture(std::function<QPixmap()>(stored));
        widget->setFixedSize(size);
        widget->setScaledContents(stretch);
        widget->setAlignment(Qt::AlignCenter);
        widget->setAccessibleName(name);
        kit.bind().picture(model, widget);
        return widget;
    };
    layout->addWidget(picture(form.cpupic, "MSX machine", QSize(112, 72), false), 0, 0, 1, 2);
    auto* cover = picture(form.gamepic, "Game cover", QSize(72, 72), true);
    cover->setFrameShape(QFrame::Panel);
    cover->setFrameShadow(QFrame::Sunken);
    layout->addWidget(cover, 0, 2);
    layout->addWidget(picture(form.fmpic, "FM-PAC", QSize(54, 30), false, stored::fmPac), 1, 0);
    layout->addWidget(picture(form.sccpic, "SCC", QSize(54, 30), false, stored::scc), 1, 1);
    layout->setRowStretch(2, 1);
}

ChipsetPanel::ChipsetPanel(TForm1& form, WidgetKit& kit) : QGroupBox("Chipset")
{
    setObjectName("GroupBox5");
    auto* layout = tight(new QVBoxLayout(this), 4, 2);
    layout->addWidget(kit.combo(form.computer, "Machine", 104));
    layout->addWidget(kit.combo(form.freq, "Video frequency", 104));
    layout->addWidget(kit.combo(form.Sram, "Memory", 104));
    layout->addWidget(kit.combo(form.Svram, "Video memory", 104));
    layout->addWidget(kit.combo(form.resolutie, "Screen resolution", 104));
    layout->addStretch(1);
}

SoundPanel::SoundPanel(TForm1& form, WidgetKit& kit) : QGroupBox("Sound")
{
    setObjectName("GroupBox8");
    auto* layout = tight(new QGridLayout(this), 4, 2);
    layout->addWidget(kit.combo(form.sccselect, "SCC sound chip"), 0, 0, 1, 3);
    layout->addWidget(kit.combo(form.FMPACselect, "FM-PAC sound cartridge"), 1, 0, 1, 3);
    const auto slider = [&](int row, const QString& caption, TrackBar& model, Label& value) {
        auto* label = staticLabel(caption);
        layout->addWidget(label, row, 0);
        auto* widget = new QSlider(Qt::Horizontal);
        widget->setAccessibleName(caption);
        widget->setFixedHeight(16);
        kit.bind().trackBar(model, widget);
        label->setBuddy(widget);
        layout->addWidget(widget, row, 1);
        auto* number = new QLabel;
        number->setFixedWidth(16);
        kit.bind().label(value, number, caption);
        layout->addWidget(number, row, 2);
    };
    slider(2, "Volume", form.volbar, form.Label12);
    slider(3, "Quality", form.sqbar, form.Label13);
    layout->setRowStretch(4, 1);
}

CpuAndPcHardwarePanel::CpuAndPcHardwarePanel(TForm1& form, WidgetKit& kit)
{
    auto* layout = tight(new QVBoxLayout(this), 0, 3);

    auto* cpu = groupBox("Z80 CPU Overclocking", "GroupBox9");
    auto* cpuGrid = tight(new QGridLayout(cpu), 4, 1);
    auto* speedRow = new QHBoxLayout;
    speedRow->setSpacing(2);
    speedRow->addWidget(staticLabel("CPU speed:"));
    auto* speed = new QLabel;
    kit.bind().label(form.speedlabel, speed, "CPU speed in percent");
    speedRow->addWidget(speed);
    speedRow->addWidget(staticLabel("%"));
    speedRow->addStretch(1);
    cpuGrid->addLayout(speedRow, 0, 0, 1, 2);
    auto* bar = new QSlider(Qt::Horizontal);
    bar->setAccessibleName("CPU speed");
    bar->setFixedHeight(16);
    // A tick at every step of the speed.
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setTickInterval(1);
    kit.bind().trackBar(form.TrackBar1, bar);
    cpuGrid->addWidget(bar, 1, 0);
    auto* spin = new QWidget;
    // The two arrows are one control of the form, named as the arrows' pair.
    spin->setObjectName(toQt(form.SpinButton1.name()));
    auto* spinColumn = tight(new QVBoxLayout(spin), 0, 0);
    auto* up = new QToolButton;
    up->setArrowType(Qt::UpArrow);
    up->setAccessibleName("CPU speed up");
    auto* down = new QToolButton;
    down->setArrowType(Qt::DownArrow);
    down->setAccessibleName("CPU speed down");
    for (auto* arrow : {up, down}) {
        arrow->setFixedSize(16, 10);
        // Reached with Tab, but a click leaves the focus where it was, as on the slider beside it.
        arrow->setFocusPolicy(Qt::TabFocus);
        spinColumn->addWidget(arrow);
    }
    kit.bind().spinButton(form.SpinButton1, up, down);
    cpuGrid->addWidget(spin, 1, 1);
    layout->addWidget(cpu);

    auto* pc = groupBox("PC Hardware", "GroupBox10");
    auto* pcGrid = tight(new QGridLayout(pc), 4, 2);
    pcGrid->addWidget(staticLabel("Sound"), 0, 0);
    pcGrid->addWidget(kit.combo(form.scrd, "PC sound card", 96), 0, 1);
    pcGrid->addWidget(staticLabel("Video"), 1, 0);
    pcGrid->addWidget(kit.combo(form.sadapter, "PC video adapter", 96), 1, 1);
    layout->addWidget(pc);
    layout->addStretch(1);
}

namespace {

/// The "Advanced" row's choices: caption, control, combo width.
struct AdvancedChoice {
    const char* caption;
    Combo& model;
    int width;
};

std::vector<AdvancedChoice> advancedChoices(TForm1& form)
{
    return {{"Sprites:", form.spritegroup, 96},
            {"VGA:", form.vgabox, 56},
            {"VDP emulation:", form.vdpgroup, 88},
            {"Sync VDP:", form.syncbox, 56}};
}

QHBoxLayout* advancedRow(QGroupBox* box) { return tight(new QHBoxLayout(box), 4, 4); }

} // namespace

AdvancedPanel::AdvancedPanel(TForm1& form, WidgetKit& kit) : QGroupBox("Advanced")
{
    setObjectName("GroupBox11");
    auto* row = advancedRow(this);
    for (const AdvancedChoice& choice : advancedChoices(form)) {
        const QString caption = choice.caption;
        auto* label = staticLabel(caption);
        row->addWidget(label);
        auto* widget = kit.combo(choice.model, caption.chopped(1), choice.width);
        label->setBuddy(widget);
        row->addWidget(widget);
    }
    row->addStretch(1);
}

QGroupBox* AdvancedPanel::widthProbe(TForm1& form, WidthProbes& probes)
{
    auto* box = new QGroupBox("Advanced");
    auto* row = advancedRow(box);
    for (const AdvancedChoice& choice : advancedChoices(form)) {
        row->addItem(probes.label(choice.caption));
        row->addItem(WidthProbes::fixed(choice.width));
    }
    row->addStretch(1);
    return box;
}

} // namespace fern
