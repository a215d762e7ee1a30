#include "qt/command_rows.h"

#include "msx/form1.h"
#include "qt/options_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace fern {

namespace {

constexpr int Toon2Width = 62;

QGridLayout* commandGrid(QWidget* band) { return tight(new QGridLayout(band), 0, 2); }

/// The two command rows: a caption on the left, and its edit across the rest of the band.
struct CommandRow {
    int row;
    Label& caption;
    Edit& text;
    const char* accessibleName;
    /// What a screen reader hears for the caption, where its own text does not say it.
    const char* captionSpokenAs;
};

std::vector<CommandRow> commandRows(TForm1& form)
{
    return {{1, form.emuname, form.editline, "Emulator command line", "Emulator"},
            {2, form.Label6, form.start, "Last command", nullptr}};
}

} // namespace

CommandBand::CommandBand(TForm1& form, WidgetKit& kit)
{
    setObjectName("advancedBand");
    auto* layout = commandGrid(this);
    layout->addWidget(new AdvancedPanel(form, kit), 0, 0, 1, 2);
    auto* records = kit.button(form.toon2, Toon2Width);
    records->setAccessibleName("Show or hide the game records");
    layout->addWidget(records, 0, 2, Qt::AlignBottom);

    for (const CommandRow& line : commandRows(form)) {
        auto* label = new QLabel;
        kit.bind().label(line.caption, label, line.captionSpokenAs ? QString(line.captionSpokenAs) : QString());
        layout->addWidget(label, line.row, 0);
        layout->addWidget(kit.edit(line.text, line.accessibleName), line.row, 1, 1, 2);
    }
    layout->setColumnStretch(1, 1);
}

int CommandBand::widthHint(TForm1& form, WidthProbes& probes)
{
    // The same layout as the band's, holding the probes' stand-ins for its widgets; a hidden
    // widget takes no room, as in the band's own layout.
    QWidget band;
    auto* layout = commandGrid(&band);
    layout->addWidget(AdvancedPanel::widthProbe(form, probes), 0, 0, 1, 2);
    if (form.toon2.visible())
        layout->addItem(WidthProbes::fixed(Toon2Width), 0, 2);
    for (const CommandRow& line : commandRows(form)) {
        if (line.caption.visible())
            layout->addItem(probes.label(line.caption.caption()), line.row, 0);
        layout->addItem(probes.edit(), line.row, 1, 1, 2);
    }
    layout->setColumnStretch(1, 1);
    return band.sizeHint().width();
}

} // namespace fern
