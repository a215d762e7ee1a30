#include "qt/record_panel.h"

#include "msx/form1.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <vector>

namespace fern {

namespace {

constexpr int FieldsPerRow = 4;
constexpr int NavigatorRow = 2, NavigatorColumn = 6, NavigatorSpan = 2;
constexpr QSize NavigatorButton{22, 20};

/// One field of the record panel: its caption, the name of the caption's label, and an edit or a combo.
struct RecordField {
    const char* caption;
    const char* labelName;
    Edit* text = nullptr;
    Combo* choice = nullptr;
    int maxLength = 0;
};

std::vector<RecordField> recordFields(TForm1& form)
{
    return {{"Gamename", "Label8", &form.EditGamename, nullptr, 50},
            {"Mediumname", "Label9", &form.EditMediumname, nullptr, 50},
            {"Gamemedium", "Label20", nullptr, &form.EditGamemedium},
            {"Romtype", "Label21", nullptr, &form.EditRomtype},
            {"Image", "Label27", &form.Editimage, nullptr, 20},
            {"MSXtype", "Label10", nullptr, &form.EditMSXtype},
            {"SCC", "Label18", nullptr, &form.EditSCC},
            {"FMPAC", "Label19", nullptr, &form.EditFMPAC},
            {"Memory", "Label22", nullptr, &form.Editmemory},
            {"Videomemory", "Label23", nullptr, &form.Editvideomemory},
            {"Track", "Label28", &form.Edittrack, nullptr, 3}};
}

/// A row of the music panel: a fixed caption or a label that follows its model, then a label that
/// follows its model.
struct MusicRow {
    const char* caption;
    const char* captionName;
    Label* captionModel;
    Label* value;
    const char* spokenAs;
};

std::vector<MusicRow> musicRows(TForm1& form)
{
    return {{"Music files:", "Label33", nullptr, &form.Label24, "Music files"},
            {"Status:", "Label25", nullptr, &form.soundstatus, "Music status"},
            {nullptr, nullptr, &form.Label5, &form.default_, "Application folder"}};
}

QGridLayout* musicGrid(QFrame* panel) { return tight(new QGridLayout(panel), 4, 2); }
QGridLayout* recordGrid(QFrame* panel) { return tight(new QGridLayout(panel), 4, 2); }
QHBoxLayout* bandRow(QWidget* band) { return tight(new QHBoxLayout(band), 0, 3); }

QFrame* musicPanel(TForm1& form, WidgetKit& kit)
{
    auto* music = raisedPanel("Panel2");
    auto* grid = musicGrid(music);
    grid->addWidget(kit.button(form.checkmusicbtn), 0, 0, 1, 2);
    const auto value = [&kit](Label& model, const char* spokenAs = nullptr) {
        auto* label = new QLabel;
        kit.bind().label(model, label, spokenAs);
        return label;
    };
    int row = 1;
    for (const MusicRow& line : musicRows(form)) {
        grid->addWidget(line.caption ? staticLabel(line.caption, line.captionName) : value(*line.captionModel), row, 0);
        grid->addWidget(value(*line.value, line.spokenAs), row, 1);
        ++row;
    }
    grid->setRowStretch(row, 1);
    return music;
}

} // namespace

RecordBand::RecordBand(TForm1& form, WidgetKit& kit)
{
    setObjectName("recordBand");
    auto* layout = bandRow(this);
    layout->addWidget(musicPanel(form, kit));

    auto* record = raisedPanel("Panel3");
    auto* grid = recordGrid(record);
    int cell = 0;
    for (const RecordField& field : recordFields(form)) {
        QWidget* widget = nullptr;
        if (field.text) {
            auto* edit = new QLineEdit;
            edit->setFixedHeight(RowHeight);
            edit->setMaxLength(field.maxLength);
            kit.bind().edit(*field.text, edit);
            widget = edit;
        } else {
            widget = kit.combo(*field.choice, QString());
        }
        auto* label = staticLabel(field.caption, field.labelName);
        label->setBuddy(widget);
        // The record's fields share names with the option lists: "Memory" is both.
        widget->setAccessibleName(QString("Game record ") + field.caption);
        const int row = cell / FieldsPerRow, column = (cell % FieldsPerRow) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(widget, row, column + 1);
        ++cell;
    }

    auto* navigator = new QWidget;
    auto* buttons = tight(new QHBoxLayout(navigator), 0, 0);
    struct Key { const char* symbol; const char* name; };
    static constexpr Key keys[NavigatorButtons] = {
        {"|<", "First"}, {"<", "Prior"}, {">", "Next"},  {">|", "Last"},  {"+", "Insert"},
        {"-", "Delete"}, {"^", "Edit"},  {"ok", "Post"}, {"x", "Cancel"}, {"@", "Refresh"}};
    for (int i = 0; i < NavigatorButtons; ++i) {
        auto* b = new QToolButton;
        b->setText(keys[i].symbol);
        b->setObjectName(QString("DBNavigator") + keys[i].name);
        b->setAccessibleName(QString(keys[i].name) + " (game record)");
        b->setAutoRaise(true);
        b->setFixedSize(NavigatorButton);
        buttons->addWidget(b);
        m_navigator[i] = b;
    }
    kit.bind().navigator(form.DBNavigator, navigator,
                         std::vector<QAbstractButton*>(std::begin(m_navigator), std::end(m_navigator)));
    // The navigator takes the last row's two free fields; its fixed buttons keep their width.
    grid->addWidget(navigator, NavigatorRow, NavigatorColumn, 1, NavigatorSpan);
    layout->addWidget(record, 1);
}

int RecordBand::widthHint(TForm1& form, WidthProbes& probes)
{
    // The same layouts as the band's, holding the probes' stand-ins for its widgets.
    QWidget band;
    auto* layout = bandRow(&band);
    auto* music = raisedPanel({});
    auto* musicItems = musicGrid(music);
    musicItems->addItem(probes.button(form.checkmusicbtn.caption()), 0, 0, 1, 2);
    int row = 1;
    // A hidden label takes no room, as in the band's own layout.
    for (const MusicRow& line : musicRows(form)) {
        if (line.caption)
            musicItems->addItem(probes.label(line.caption), row, 0);
        else if (line.captionModel->visible())
            musicItems->addItem(probes.label(line.captionModel->caption()), row, 0);
        if (line.value->visible())
            musicItems->addItem(probes.label(line.value->caption()), row, 1);
        ++row;
    }
    layout->addWidget(music);

    auto* record = raisedPanel({});
    auto* grid = recordGrid(record);
    int cell = 0;
    for (const RecordField& field : recordFields(form)) {
        const int at = cell / FieldsPerRow, column = (cell % FieldsPerRow) * 2;
        grid->addItem(probes.label(field.caption), at, column);
        grid->addItem(field.choice ? probes.combo(*field.choice) : probes.edit(), at, column + 1);
        ++cell;
    }
    grid->addItem(WidthProbes::fixed(NavigatorButtons * NavigatorButton.width()), NavigatorRow, NavigatorColumn, 1,
                  NavigatorSpan);
    layout->addWidget(record, 1);
    return band.sizeHint().width();
}

} // namespace fern
