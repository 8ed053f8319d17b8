// Draws the playing screen's status strip as a fresh load shows it (score 0,
// no flag taken) at the level and stage given, and writes it as a PNG. The
// end-to-end run compares it with the strip on the screen: drawn by the same
// code on the same display, the two agree pixel for pixel.
//
// usage: status_strip_probe <level text> <stage text> <out.png>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>

#include "game/engine/main_screen.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: status_strip_probe <level> <stage> <out.png>\n");
        return 2;
    }
    using namespace vindrel;
    if (!sprite_form().load()) {
        std::fprintf(stderr, "status_strip_probe: the pictures did not load\n");
        return 1;
    }
    Main_Screen screen;
    screen.Form_Load();
    screen.levelstatus->setCaption(QString::fromLocal8Bit(argv[1]));
    screen.stagestatus->setCaption(QString::fromLocal8Bit(argv[2]));
    screen.score_label->setCaption(numberText(0));
    screen.flagstatus->setCaption(QString());
    const QImage strip = screen.Picture2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!strip.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "status_strip_probe: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
