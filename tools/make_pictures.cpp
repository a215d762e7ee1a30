// Draws the application directory's pictures into the folder given on the command line: the
// machine pictures msx1.bmp, msx2.bmp and msx2plus.bmp (112x72), the Brain's state icons brain.bmp
// and brainactive.bmp (32x32), the missing-cover placeholder none.bmp (72x72), the about box logos
// fernlogo.bmp and kelp.bmp (240x120) and the window icons boom.ico and launcher.ico (32x32).
// Everything is drawn by code and comes out the same on every run.
// The drawings themselves live in pictures/, one file per kind.

#include "gui/pictures/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>

namespace {

bool save(const QImage& image, const QDir& folder, const char* name, const char* format)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    const QImage output = image.convertToFormat(QString::fromLatin1(format) == QLatin1String("ICO")
                                                    ? QImage::Format_ARGB32
                                                    : QImage::Format_RGB32);
    if (!output.save(path, format)) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    // Fonts need a GUI application; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "%s: cannot create %s\n", argv[0], argv[1]);
        return 1;
    }

    using namespace fern::pictures;
    bool ok = true;
    ok = save(msx1Picture(), folder, "msx1.bmp", "BMP") && ok;
    ok = save(msx2Picture(), folder, "msx2.bmp", "BMP") && ok;
    ok = save(msx2PlusPicture(), folder, "msx2plus.bmp", "BMP") && ok;
    ok = save(brainIcon(false), folder, "brain.bmp", "BMP") && ok;
    ok = save(brainIcon(true), folder, "brainactive.bmp", "BMP") && ok;
    ok = save(noCover(), folder, "none.bmp", "BMP") && ok;
    ok = save(fernLogo(), folder, "fernlogo.bmp", "BMP") && ok;
    ok = save(kelpLogo(), folder, "kelp.bmp", "BMP") && ok;
    ok = save(boomIcon(), folder, "boom.ico", "ICO") && ok;
    ok = save(launcherIcon(), folder, "launcher.ico", "ICO") && ok;
    return ok ? 0 : 1;
}
