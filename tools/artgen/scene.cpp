/*
 * Scene helpers shared by several pictures: a letter-to-tile-row lookup, a car placed on a
 * painter, a fading band, the logo gradient and the leaning logo text.
 */
#include "scene.h"

#include "assets/art/art_names.h"
#include "kit.h"

namespace artgen {

int tileRow(char c) {
    switch (c) {
        case 'K':
            return art::kWallC;
        case '#':
            return art::kWall;
        case 'T':
            return art::kWallB;
        case 'F':
            return art::kFlag;
        case 'S':
            return art::kSpecialFlag;
        case 'R':
            return art::kRock;
        case 'O':
            return art::kSkidPatch;
        default:
            return art::kRoad;
    }
}

void car(QPainter& p, const CarLook& look, QPointF at, double angle, double scale) {
    p.save();
    // Translate, rotate, then scale, so the car, painted centred on the origin, turns about its
    // own centre at at; restore leaves the caller's transform as it was.
    p.translate(at);
    p.rotate(angle);
    p.scale(scale, scale);
    paintCar(p, look);
    p.restore();
}

void nameBand(QPainter& p, const QRect& r) {
    QLinearGradient band(0, r.top(), 0, r.top() + r.height());
    band.setColorAt(0, QColor(10, 0, 40, 0));
    // Alpha rises from 0 at the edges to 200 between 20% and 80% of the height, so the band has no
    // hard edge.
    band.setColorAt(0.2, QColor(10, 0, 40, 200));
    band.setColorAt(0.8, QColor(10, 0, 40, 200));
    band.setColorAt(1, QColor(10, 0, 40, 0));
    p.fillRect(r, band);
}

QLinearGradient logoFill(double top, double bottom) {
    QLinearGradient fill(0, top, 0, bottom);
    fill.setColorAt(0.0, palette::ramp(Hue::Yellow, 13));
    fill.setColorAt(0.45, palette::ramp(Hue::Yellow, 9));
    fill.setColorAt(0.55, palette::ramp(Hue::Orange, 8));
    fill.setColorAt(1.0, palette::ramp(Hue::Red, 6));
    return fill;
}

void leaningText(QPainter& p, const QRectF& r, const QString& text, const QFont& f,
                 const QBrush& fill, double outlineWidth, QPointF shadow) {
    p.save();
    const QPointF c = r.center();
    // With the origin at r's centre the shear pivots there: x gains -0.18 y, so a point 20 pixels
    // above the centre moves 3.6 pixels right.
    p.translate(c);
    p.shear(-0.18, 0);
    p.translate(-c);
    outlinedText(p, r, text, f, fill, palette::ramp(Hue::Indigo, 1), outlineWidth, shadow,
                 palette::grey(0));
    p.restore();
}

}  // namespace artgen
