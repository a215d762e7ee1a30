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
    layout->addWidget(kit.button(form.toon2, 62), 0, 2, Qt::AlignBottom);

    // A caption on the left, and its edit across the rest of the band.
    const auto commandRow = [&](int row, Label& caption, Edit& text, const QString& accessibleName) {
        auto* label = new QLabel;
        kit.bind().label(caption, label);
        layout->addWidget(label, row, 0);
        layout->addWidget(kit.edit(text, accessibleName), row, 1, 1, 2);
    };
    commandRow(1, form.emuname, form.editline, "Emulator command line");
    commandRow(2, form.Label6, form.start, "Last command");
    layout->setColumnStretch(1, 1);
}

} // namespace fern
