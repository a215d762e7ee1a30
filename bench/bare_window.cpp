// The yardstick for the start-up benchmark: a Qt Widgets program that only shows an empty main
// window. bench/startup.sh compares the launcher's start-up time with this one's.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("bare window");
    window.resize(640, 480);
    window.show();
    return app.exec();
}
