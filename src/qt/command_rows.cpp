#include "qt/command_rows.h"

#include "msx/form1.h"
#include "qt/options_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fern {

CommandBand::CommandBand(TForm1& form, WidgetKit& kit)
{
    setObjectName("advancedBand");
    auto* layout = tight(new QGridLayout(this), 0, 2);
    layout->addWidget(new AdvancedPanel(form, kit), 0, 0, 1, 2);
    auto* records = kit.button(form.toon2, 62);
    records->setAccessibleName("Show or hide the game records");
    layout->addWidget(records, 0, 2, Qt::AlignBottom);

    // A caption on the left, and its edit across the rest of the band.
    const auto commandRow = [&](int row, Label& caption, Edit& text, const QString& accessibleName,
                                const QString& captionSpokenAs = {}) {
        auto* label = new QLabel;
        kit.bind().label(caption, label, captionSpokenAs);
        layout->addWidget(label, row, 0);
        layout->addWidget(kit.edit(text, accessibleName), row, 1, 1, 2);
    };
    commandRow(1, form.emuname, form.editline, "Emulator command line", "Emulator");
    commandRow(2, form.Label6, form.start, "Last command");
    layout->setColumnStretch(1, 1);
}

} // namespace fern
