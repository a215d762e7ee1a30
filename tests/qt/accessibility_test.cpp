// The main window as a screen reader hears it: every control is named for what it is, no two
// alike, and none by the value it shows.

#include "view_fixture.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMetaEnum>

#include <cstdio>
#include <map>

namespace fern::test {
namespace {

struct Spoken {
    QAccessible::Role role;
    QString objectName, name, description, value;
    int depth;
    const QLabel* label; ///< the label behind a StaticText
};

void walk(QAccessibleInterface* node, int depth, std::vector<Spoken>& out)
{
    if (!node || !node->isValid() || node->state().invisible)
        return;
    QObject* object = node->object();
    out.push_back({node->role(), object ? object->objectName() : QString(), node->text(QAccessible::Name),
                   node->text(QAccessible::Description), node->text(QAccessible::Value), depth,
                   qobject_cast<const QLabel*>(object)});
    // A list box's own line edit and list are heard as parts of the list box.
    if (node->role() == QAccessible::ComboBox)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), depth + 1, out);
}

std::vector<Spoken> spokenTree(QWidget& window)
{
    std::vector<Spoken> out;
    walk(QAccessible::queryAccessibleInterface(&window), 0, out);
    return out;
}

/// The tree as a screen reader walks it, one node a line, for a person to read.
void print(const std::vector<Spoken>& tree)
{
    const QMetaEnum roles = QAccessible::staticMetaObject.enumerator(QAccessible::staticMetaObject.indexOfEnumerator("Role"));
    for (const Spoken& s : tree)
        std::printf("%s%s [%s] name=\"%s\" value=\"%s\" description=\"%s\"\n", std::string(2 * s.depth, ' ').c_str(),
                    roles.valueToKey(s.role), qPrintable(s.objectName), qPrintable(s.name), qPrintable(s.value),
                    qPrintable(s.description));
}

/// A control a player uses or reads a value from, as opposed to its parts and plain captions.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::CheckBox:
    case QAccessible::ProgressBar:
    case QAccessible::Graphic:
    case QAccessible::ToolBar:
    case QAccessible::Grouping:
        return true;
    default:
        return false;
    }
}

class Accessibility : public ViewFixture {
protected:
    Accessibility()
    {
        files.volumeList = {"/"};
        addProgramFiles();
        files.addFile("/games/KNIGHT.ROM");
        const std::string sha1(40, 'a');
        software.databaseState = SoftwareDatabase::State::Ready;
        software.roms["/games/KNIGHT.ROM"] = {128 * 1024, sha1};
        software.dumps[sha1] = {"The Menace From Triton, a name long enough to be cut", "Konami", "1986", "Konami"};
        open("/app/", "/games");
        form->toonClick();
        form->toon2Click();
        QApplication::processEvents();
    }
};

TEST_F(Accessibility, EveryControlAndValueIsNamedForWhatItIsAndNoTwoAlike)
{
    // A label whose text changes as the player works shows a value; the others are captions.
    std::map<QString, QString> before;
    for (const Spoken& s : spokenTree(*view))
        if (s.label)
            before[s.objectName] = s.label->text();
    form->FileListBox1.select(0);
    form->volbar.setPosition(3);
    form->TrackBar1.setPosition(250);
    form->Clear2.click();
    QApplication::processEvents();

    const auto tree = spokenTree(*view);
    if (qEnvironmentVariableIsSet("FERN_DUMP_ACCESSIBILITY"))
        print(tree);
    std::map<QString, QString> seen;
    for (const Spoken& s : tree) {
        const bool showsValue = s.label && !s.objectName.isEmpty() && before.count(s.objectName) &&
                                before[s.objectName] != s.label->text();
        if (!isControl(s.role) && !showsValue)
            continue;
        const std::string who = s.objectName.toStdString() + " \"" + s.name.toStdString() + "\"";
        EXPECT_FALSE(s.name.trimmed().isEmpty()) << who;
        // A list's "value" is its name again; the other controls' values are what they show.
        if (showsValue || s.role != QAccessible::List) {
            EXPECT_NE(s.name, showsValue ? s.label->text() : s.value) << who << " is named by its value";
        }
        const auto [earlier, fresh] = seen.emplace(s.name, s.objectName);
        EXPECT_TRUE(fresh) << who << " is named as " << earlier->second.toStdString();
    }
    EXPECT_GE(seen.size(), 60u) << "the walk reached the window's controls";
}

TEST_F(Accessibility, ACutLabelCarriesItsWholeTextAsTooltipAndDescription)
{
    form->FileListBox1.select(0);
    QApplication::processEvents();
    const auto* line = view->findChild<QLabel*>("softwareLine");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->text().startsWith("The Menace From Triton, a name long enough to be cut")) << line->text().toStdString();
    EXPECT_LT(line->width(), line->fontMetrics().horizontalAdvance(line->text())) << "the line is cut on screen";
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(line));
    EXPECT_TRUE(line->toolTip().contains(line->text())) << line->toolTip().toStdString();
    EXPECT_EQ(spoken->text(QAccessible::Description), line->toolTip());
    EXPECT_EQ(spoken->text(QAccessible::Name), "Software database: " + line->text());
}

} // namespace
} // namespace fern::test
