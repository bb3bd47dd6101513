// Writes the program's icon, as the program itself draws it, to a 32 x 32 PNG file for the
// desktop entry, so that the installed icon never drifts from the one in the title bar.
#include "appicon.h"

#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const QGuiApplication application(argc, argv);
    const QPixmap pixmap = enlazuresIcon().pixmap(32, 32);
    if (pixmap.size() != QSize(32, 32) || !pixmap.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
