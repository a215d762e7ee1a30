#include "qt/brain_panel.h"

#include "msx/form1.h"
#include "qt/stored_pictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace fern {

BrainPanel::BrainPanel(TForm1& form, WidgetKit& kit) : QGroupBox(" Brain")
{
    setObjectName("GroupBox2");
    auto& bind = kit.bind();
    QPalette navy = palette();
    navy.setColor(QPalette::WindowText, QColor::fromRgb(Navy));
    setPalette(navy);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    QFont normal = bold;
    normal.setBold(false);

    auto* layout = tight(new QGridLayout(this), 4, 2);
    auto* image = new PictureBox;
    image->setStoredPicture(stored::brain());
    image->setAccessibleName("Brain state");
    bind.picture(form.Image2, image);
    layout->addWidget(image, 0, 0, 2, 1);

    auto* status = new QWidget;
    auto* statusRow = tight(new QHBoxLayout(status), 0, 4);
    statusRow->addWidget(staticLabel("Status:", "Label30"));
    auto* state = new QLabel;
    bind.label(form.brain, state, "Brain status");
    statusRow->addWidget(state);
    statusRow->addStretch(1);
    auto* progress = new QProgressBar;
    progress->setTextVisible(false);
    progress->setFixedHeight(12);
    progress->setAccessibleName("Search progress");
    bind.progressBar(form.ProgressBar1, progress);
    statusRow->addWidget(progress, 2);
    layout->addWidget(status, 0, 1);

    auto* memorize = new QWidget;
    auto* memorizeRow = tight(new QHBoxLayout(memorize), 0, 3);
    auto* memorizeLabel = staticLabel("Memorize:", "Label29");
    memorizeLabel->setFont(normal);
    memorizeRow->addWidget(memorizeLabel);
    const std::pair<Button*, const char*> memorizing[] = {{&form.Button5, "Link the playing song to the game"},
                                                          {&form.Button6, "Choose the game's cover"},
                                                          {&form.Button7, "Rename the game"}};
    for (const auto& [b, spokenAs] : memorizing) {
        auto* widget = kit.button(*b, 52);
        widget->setAccessibleName(spokenAs);
        widget->setFont(normal);
        memorizeRow->addWidget(widget);
    }
    memorizeRow->addStretch(1);
    layout->addWidget(memorize, 1, 1);

    auto* name = new QWidget;
    auto* nameRow = tight(new QHBoxLayout(name), 0, 3);
    auto* nameLabel = staticLabel("Name:", "Label32");
    nameLabel->setFont(normal);
    nameRow->addWidget(nameLabel);
    auto* gameName = new QLabel;
    gameName->setFont(normal);
    bind.label(form.databaseline, gameName, "Game name");
    // As wide as the name: the room after it is the software line's.
    gameName->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    nameRow->addWidget(gameName);
    auto* software = new ElidedLabel(Qt::ElideMiddle);
    software->setFont(normal);
    // Dark grey, so that it does not read as part of the name.
    QPalette grey = software->palette();
    grey.setColor(QPalette::WindowText, QColor::fromRgb(0x505050));
    software->setPalette(grey);
    bind.label(form.softwareLine, software, "Software database");
    nameRow->addWidget(software, 1);
    auto* newName = kit.edit(form.Edit1, "New game name");
    newName->setFont(normal);
    nameRow->addWidget(newName, 1);
    auto* ok = kit.button(form.Button8, 30);
    ok->setAccessibleName("Store the new name");
    ok->setFont(normal);
    nameRow->addWidget(ok);
    layout->addWidget(name, 2, 0, 1, 2);

    auto* counts = new QWidget;
    auto* countRow = tight(new QHBoxLayout(counts), 0, 4);
    const auto count = [&](const QString& caption, const QString& objectName, Label& model, const QString& spokenAs) {
        auto* label = staticLabel(caption, objectName);
        label->setFont(normal);
        countRow->addWidget(label);
        auto* value = new QLabel;
        value->setFont(normal);
        bind.label(model, value, spokenAs);
        countRow->addWidget(value);
    };
    count("Games known:", "Label31", form.known, "Games known");
    count("current:", "Label26", form.rectot, "Records searched");
    countRow->addStretch(1);
    auto* remove = kit.button(form.Button2, 52);
    remove->setAccessibleName("Delete the game from the Brain");
    remove->setFont(normal);
    countRow->addWidget(remove);
    layout->addWidget(counts, 3, 0, 1, 2);

    // The state text is bold; its colour comes from the model.
    QFont stateFont = normal;
    stateFont.setBold(true);
    state->setFont(stateFont);
}

} // namespace fern
