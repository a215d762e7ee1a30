// The bridge's two windows, in a module that the bridge opens only when it has one to show:
// linked into the bridge, Qt's widgets and their libraries cost every launch 10 ms of loading.
#include <QApplication>
#include <QMessageBox>

/// Shows `text` (UTF-8) until the player closes it: the reason a game cannot start when `failure`,
/// else what the player should know although it starts.
extern "C" __attribute__((visibility("default"))) void fernBridgeWindow(int argc, char** argv, bool failure,
                                                                       const char* text)
{
    QApplication application(argc, argv);
    const QString shown = QString::fromUtf8(text);
    if (failure)
        QMessageBox::critical(nullptr, "FERN: the game cannot start", shown);
    else
        QMessageBox::information(nullptr, "FERN: the game starts without its disk", shown);
}
