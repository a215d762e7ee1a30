// Files dropped on the main window from a file manager, through the view's drop handling.

#include "view_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

#include <string>

namespace fern::test {
namespace {

using Drops = ShownViewFixture;

// Drags as a file manager makes them: the raw text/uri-list bytes, over a widget of the window.
bool dragAndDrop(QWidget* over, const QByteArray& uriList)
{
    QMimeData data;
    data.setData("text/uri-list", uriList);
    data.setText(QString::fromLatin1(uriList)); // file managers offer the list as text too
    const QPointF at = QRectF(over->rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(over, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(over, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(over, &drop);
    return drop.isAccepted();
}

TEST_F(Drops, ADroppedFileReachesTheSlotOrDriveItIsDroppedOnWithItsNameAsBytes)
{
    buildEveryBand();
    const std::string rom = "/drop/Space \"Q\" \xE9.rom", disk = "/drop/disk.dsk";
    files.addFile(rom);
    files.addFile(disk);
    const QByteArray romUri = "# from a file manager\r\nfile:///drop/Space%20%22Q%22%20%E9.rom\r\n";
    const QByteArray diskUri = "file:///drop/disk.dsk\r\n";
    const struct {
        const char* widget;
        QByteArray uri;
        const std::string* path; ///< where the form keeps what the drop put there
        std::string expected;
    } cases[] = {
        {"slotatext", romUri, &form->media().SlotAPath, rom},
        {"slotbtext", romUri, &form->media().SlotBPath, " " + rom},
        {"diskatext", diskUri, &form->media().DiskAPath, disk},
        {"diskbtext", diskUri, &form->media().DiskBPath, disk},
        {"Clear1", diskUri, &form->media().SlotAPath, ""}, // a disk has no place in a cartridge slot
        // A line edit takes no file name as text: the window takes the file as its argument.
        {"editline", romUri, &form->media().SlotAPath, rom},
    };
    for (const auto& c : cases) {
        form->Clear1Click();
        const bool taken = dragAndDrop(view->findChild<QWidget*>(c.widget), c.uri);
        EXPECT_EQ(taken, !c.expected.empty()) << c.widget;
        EXPECT_EQ(*c.path, c.expected) << c.widget;
        EXPECT_EQ(view->findChild<QLineEdit*>("editline")->text().indexOf("file:"), -1);
    }
}

} // namespace
} // namespace fern::test
