// The high-score window's background: the game's name for the table at the
// top, a dark board on which the game prints the ten rows, and a strip of
// road with racing cars along the bottom, around the window's OK button.

#include <QPainterPath>

#include "assets/art/art_names.h"
#include "kit.h"
#include "pictures.h"
#include "scene.h"

namespace artgen {
namespace {

// A strip of black and white squares, as on a finishing line.
void chequers(QPainter& p, const QRect& r, int square) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int y = r.top(), row = 0; y <= r.bottom(); y += square, ++row)
        for (int x = r.left(), col = 0; x <= r.right(); x += square, ++col)
            p.fillRect(QRect(x, y, square, square).intersected(r),
                       (row + col) % 2 ? palette::grey(2) : palette::grey(29));
    p.restore();
}

}  // namespace

QImage highScorePicture() {
    // The window's client is 6 pixels narrower and lower than the picture: the
    // frame covers the rest, so nothing that matters lies there.
    constexpr int kW = art::kHighScoreWidth, kH = art::kHighScoreHeight;
    constexpr int kClientW = kW - 6, kClientH = kH - 6;
    QImage img(kW, kH, QImage::Format_RGB32);
    QPainter p(&img);
    smooth(p);
    QLinearGradient sky(0, 0, 0, kH);
    sky.setColorAt(0, palette::ramp(Hue::Indigo, 4));
    sky.setColorAt(1, palette::ramp(Hue::Indigo, 1));
    p.fillRect(img.rect(), sky);
    bevel(p, QRect(0, 0, kClientW, kClientH), palette::ramp(Hue::Indigo, 7),
          palette::ramp(Hue::Indigo, 0), 2);

    // The heading, in the title picture's colours, between two finishing lines.
    chequers(p, QRect(8, 8, 64, 16), 8);
    chequers(p, QRect(kClientW - 72, 8, 64, 16), 8);
    chequers(p, QRect(8, 48, 64, 16), 8);
    chequers(p, QRect(kClientW - 72, 48, 64, 16), 8);
    QFont title = font(Face::DejaVuBold, 34);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    leaningText(p, QRectF(0, 8, kClientW, 56), "HIGH SCORES", title, logoFill(14, 58), 2.5,
                QPointF(3, 3));

    // The board under the rows: the header is the seventh text line (from
    // y 78) and the tenth row ends near y 221.
    insetBox(p, QRect(10, 72, kClientW - 20, 156), palette::ramp(Hue::Indigo, 1));

    // The road along the bottom, with the OK button in its middle.
    const QRect road(2, 231, kClientW - 4, 40);
    p.fillRect(road, palette::grey(7));
    p.fillRect(QRect(road.left(), road.top(), road.width(), 2), palette::grey(16));
    p.fillRect(QRect(road.left(), road.bottom() - 1, road.width(), 2), palette::grey(16));
    for (int x = road.left() + 6; x < road.right(); x += 24)
        p.fillRect(QRect(x, road.center().y(), 12, 2), palette::ramp(Hue::Yellow, 10));
    car(p, heroLook(), QPointF(150, 251));
    car(p, enemyLook(2), QPointF(80, 251));
    car(p, enemyLook(0), QPointF(32, 251));
    car(p, enemyLook(3), QPointF(kClientW - 40, 251));
    p.end();
    palette::quantise(img);
    return img;
}

}  // namespace artgen
