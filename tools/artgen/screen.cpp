// The playing screen's own pictures: the radar background and its dots, the
// fuel gauge pieces, the status strip, the right panel, the button faces and
// the buttons' pointer.

#include <QPainterPath>
#include <array>

#include "kit.h"
#include "pictures.h"

namespace artgen {
namespace {

constexpr int kCell = 5;  // one track cell on the radar

QColor radarGridColour() {
    return palette::ramp(Hue::Teal, 2);
}

// One radar cell: the background with a faint grid point in its corner, so
// the grid shows the track's cells and a cell can be restored by itself.
void radarCell(QImage& img, int x0, int y0) {
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) img.setPixel(x0 + x, y0 + y, radarBackground().rgb());
    img.setPixel(x0, y0, radarGridColour().rgb());
}

QColor panelColour() {
    return palette::ramp(Hue::Indigo, 3);
}

void caption(QPainter& p, const QRectF& r, const QString& text, int size) {
    outlinedText(p, r, text, font(Face::SansBold, size), palette::ramp(Hue::Yellow, 10),
                 palette::ramp(Hue::Indigo, 1), 1.0, QPointF(1, 1), palette::grey(0));
}

void screw(QPainter& p, QPointF c) {
    p.setPen(QPen(palette::grey(5), 1));
    p.setBrush(palette::grey(18));
    p.drawEllipse(c, 2.5, 2.5);
    p.setPen(QPen(palette::grey(7), 1));
    p.drawLine(c + QPointF(-1.5, 1.5), c + QPointF(1.5, -1.5));
}

// An engraved line around a group of controls.
void groove(QPainter& p, const QRect& r) {
    bevel(p, r, palette::ramp(Hue::Indigo, 1), palette::ramp(Hue::Indigo, 6), 1);
    bevel(p, r.adjusted(1, 1, -1, -1), palette::ramp(Hue::Indigo, 6), palette::ramp(Hue::Indigo, 1),
          1);
}

}  // namespace

QColor radarBackground() {
    return palette::ramp(Hue::Teal, 0);
}

QImage radarScreen() {
    QImage img = canvas(100, 120, radarBackground());
    for (int y = 0; y < 120; y += kCell)
        for (int x = 0; x < 100; x += kCell) radarCell(img, x, y);
    return img;
}

QImage radarTile() {
    QImage img = canvas(kCell, kCell, radarBackground());
    radarCell(img, 0, 0);
    return img;
}

// A round dot: its corners show the radar cell underneath.
QImage radarDot(const QColor& colour) {
    QImage img = radarTile();
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const bool corner = (x == 0 || x == kCell - 1) && (y == 0 || y == kCell - 1);
            if (!corner) img.setPixel(x, y, colour.rgb());
        }
    img.setPixel(1, 1, palette::nearest(colour.lighter(160).rgb()));  // a glint
    return img;
}

QColor radarEnemyColour(int speedClass) {
    return palette::ramp(enemyLook(speedClass).body, 9);
}

QImage fuelBar() {
    QImage img = canvas(87, 4, palette::grey(0));
    QPainter p(&img);
    // Red at the last drops on the left, green while the tank is full.
    QLinearGradient g(0, 0, 86, 0);
    g.setColorAt(0.0, palette::ramp(Hue::Red, 8));
    g.setColorAt(0.5, palette::ramp(Hue::Yellow, 9));
    g.setColorAt(1.0, palette::ramp(Hue::Green, 8));
    p.fillRect(0, 0, 87, 4, g);
    p.fillRect(0, 0, 87, 1, QColor(255, 255, 255, 90));
    p.fillRect(0, 3, 87, 1, QColor(0, 0, 0, 80));
    p.end();
    palette::quantise(img);
    return img;
}

QImage fuelColumn() {
    QImage img = canvas(1, 4, palette::grey(3));
    img.setPixel(0, 0, palette::grey(5).rgb());
    return img;
}

QImage statusStrip() {
    QImage img(644, 64, QImage::Format_RGB32);
    QPainter p(&img);
    smooth(p);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, palette::ramp(Hue::Indigo, 4));
    g.setColorAt(1, palette::ramp(Hue::Indigo, 1));
    p.fillRect(img.rect(), g);
    bevel(p, img.rect(), palette::ramp(Hue::Indigo, 7), palette::ramp(Hue::Indigo, 0), 1);
    caption(p, QRectF(10, 3, 240, 18), "FLAG STATUS", 14);
    caption(p, QRectF(268, 3, 164, 18), "Level/Stage", 14);
    caption(p, QRectF(450, 3, 184, 18), "Score", 14);
    const QColor box = palette::grey(2);
    insetBox(p, QRect(10, 24, 240, 34), box);
    insetBox(p, QRect(268, 24, 78, 34), box);
    insetBox(p, QRect(354, 24, 78, 34), box);
    insetBox(p, QRect(450, 24, 184, 34), box);
    p.end();
    palette::quantise(img);
    return img;
}

QImage panel() {
    QImage img(135, 402, QImage::Format_RGB32);
    QPainter p(&img);
    smooth(p);
    p.fillRect(img.rect(), panelColour());
    bevel(p, img.rect(), palette::ramp(Hue::Indigo, 7), palette::ramp(Hue::Indigo, 0), 2);
    // Grooves around the button group and around the cars, fuel and exit.
    groove(p, QRect(7, 146, 118, 125));
    groove(p, QRect(14, 277, 107, 114));
    // The radar's frame: a raised rim and a sunken bezel around the radar box
    // at 14,20.
    bevel(p, QRect(11, 17, 108, 128), palette::ramp(Hue::Indigo, 8), palette::ramp(Hue::Indigo, 0),
          1);
    bevel(p, QRect(12, 18, 106, 126), palette::ramp(Hue::Teal, 1), palette::ramp(Hue::Teal, 8), 2);
    p.fillRect(QRect(14, 20, 102, 122), radarBackground());
    // The behind of the seven buttons stays plain panel colour.
    for (QPoint at : {QPoint(12, 151), QPoint(68, 151), QPoint(12, 192), QPoint(68, 192),
                      QPoint(12, 232), QPoint(68, 232), QPoint(40, 352)})
        p.fillRect(QRect(at, QSize(52, 33)), panelColour());
    caption(p, QRectF(30, 282, 77, 16), "CARS", 13);
    insetBox(p, QRect(46, 300, 45, 23), palette::grey(2));
    caption(p, QRectF(30, 324, 77, 12), "FUEL", 11);
    // The fuel gauge and its frame are drawn by the game; a dark bed under them.
    p.fillRect(QRect(20, 337, 91, 6), palette::grey(3));
    for (QPointF s : {QPointF(6, 6), QPointF(128, 6), QPointF(6, 395), QPointF(128, 395)})
        screw(p, s);
    p.end();
    palette::quantise(img);
    return img;
}

QImage buttonFace(const QString& line1, const QString& line2, Hue face) {
    QImage img(52, 33, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 33);
    g.setColorAt(0, palette::ramp(face, 9));
    g.setColorAt(1, palette::ramp(face, 5));
    p.fillRect(img.rect(), g);
    bevel(p, img.rect(), palette::ramp(face, 13), palette::ramp(face, 1), 1);
    bevel(p, img.rect().adjusted(1, 1, -1, -1), palette::ramp(face, 11), palette::ramp(face, 3), 1);
    smooth(p);
    const QFont f = font(Face::NarrowBold, line2.isEmpty() ? 12 : 11);
    p.setFont(f);
    auto write = [&](const QRect& r, const QString& text) {
        p.setPen(palette::ramp(face, 1));
        p.drawText(r.translated(1, 1), Qt::AlignCenter, text);
        p.setPen(palette::grey(31));
        p.drawText(r, Qt::AlignCenter, text);
    };
    if (line2.isEmpty()) {
        write(QRect(2, 2, 48, 28), line1);
    } else {
        write(QRect(2, 3, 48, 13), line1);
        write(QRect(2, 16, 48, 13), line2);
    }
    p.end();
    palette::quantise(img);
    return img;
}

QImage buttonPointer() {
    QImage img = layer(32, 32);
    QPainter p(&img);
    smooth(p);
    // A pointing hand, the finger tip at the hot spot (8, 1).
    QPainterPath hand;
    hand.moveTo(5.5, 4.5);
    hand.arcTo(QRectF(5.5, 1.5, 5, 6), 180, -180);  // finger tip
    hand.lineTo(10.5, 12);
    hand.arcTo(QRectF(10.5, 10, 4.5, 5), 180, -180);
    hand.arcTo(QRectF(15, 11, 4.5, 5), 180, -180);
    hand.arcTo(QRectF(19.5, 12, 4.5, 5), 180, -180);
    hand.lineTo(24, 22);
    hand.quadTo(24, 29.5, 17, 29.5);
    hand.lineTo(11, 29.5);
    hand.quadTo(7, 29.5, 4.5, 25);
    hand.lineTo(1.5, 19);
    hand.quadTo(1, 16, 3.5, 16.5);
    hand.lineTo(5.5, 19);
    hand.closeSubpath();
    p.setPen(QPen(palette::grey(0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(palette::grey(31));
    p.drawPath(hand);
    // Creases between the fingers and a cuff shade.
    p.setPen(QPen(palette::grey(14), 1));
    p.drawLine(QPointF(15, 14), QPointF(15, 18));
    p.drawLine(QPointF(19.5, 15), QPointF(19.5, 19));
    p.drawLine(QPointF(10.5, 13), QPointF(10.5, 17));
    p.end();
    palette::quantise(img);
    return img;
}

}  // namespace artgen
