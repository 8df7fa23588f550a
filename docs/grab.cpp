// Saves an X window's contents as a PNG: grab WINDOW-ID FILE. The X server's own pixels, as the
// program drew them.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    bool ok = false;
    const WId window = argc == 3 ? QString::fromLocal8Bit(argv[1]).toULongLong(&ok) : 0;
    if (!ok) {
        std::fputs("usage: grab WINDOW-ID FILE\n", stderr);
        return 2;
    }
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fputs("grab: the window could not be saved\n", stderr);
        return 1;
    }
    return 0;
}
