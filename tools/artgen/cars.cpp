// The racing cars seen from above and the crash explosion, as sprite sheets
// with their masks.

#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>

#include "assets/art/art_names.h"
#include "kit.h"
#include "pictures.h"

namespace artgen {
namespace {

// Builds a sheet of frames from transparent layers: each image cell holds the
// opaque pixels over black, each mask cell black under them and white elsewhere.
// The sheet may be larger than its cells need; the rest stays black.
QImage sheetFromLayers(const std::vector<QImage>& frames, int w, int h, QSize sheetSize) {
    const int count = static_cast<int>(frames.size());
    QImage sheet = canvas(sheetSize.width(), sheetSize.height(), palette::grey(0));
    QPainter p(&sheet);
    p.setPen(palette::grey(16));  // the separator lines between cells
    // This draws count + 1 vertical lines, at x = 0, w + 1, 2(w + 1) and so on, so every cell has
    // a separator on both sides.
    for (int n = 0; n <= count; ++n) p.drawLine(n * (w + 1), 0, n * (w + 1), sheet.height() - 1);
    const int right = count * (w + 1);
    // The top edge, then the lines under the image row (h + 1) and over the mask row (h + 2), then
    // the bottom edge (2h + 3).
    for (int y : {0, h + 1, h + 2, 2 * h + 3}) p.drawLine(0, y, right, y);
    p.end();
    for (int n = 0; n < count; ++n) {
        // This is a local copy, because frames is const and quantise changes the image it is
        // given.
        QImage frame = frames[n];
        palette::quantise(frame, false);
        // The + 1 steps past the separator column to the left of cell n.
        const int x0 = n * (w + 1) + 1;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb px = frame.pixel(x, y);
                // Only fully opaque pixels count. A partly transparent smoothed edge pixel becomes
                // black in the image and white in the mask, just like empty space.
                const bool opaque = qAlpha(px) == 255;
                sheet.setPixel(x0 + x, 1 + y, opaque ? px : 0xFF000000u);
                // The mask row starts at y = h + 3, one pixel below the separator at h + 2.
                sheet.setPixel(x0 + x, h + 3 + y, opaque ? 0xFF000000u : 0xFFFFFFFFu);
            }
        }
    }
    return sheet;
}

// The body is symmetric about the x axis, with the nose at x = 15 and the tail at x = -16, so an
// unrotated car faces +x.
QPainterPath bodyOutline() {
    QPainterPath body;
    body.moveTo(-16, -7);
    body.lineTo(-9, -9.5);
    body.lineTo(2, -9.5);
    body.lineTo(6, -5);
    body.lineTo(15, -3);
    body.lineTo(15, 3);
    body.lineTo(6, 5);
    body.lineTo(2, 9.5);
    body.lineTo(-9, 9.5);
    body.lineTo(-16, 7);
    body.closeSubpath();
    return body;
}

// Tread lines start 2 in from the left and step 2.5 while they stay under right - 1. A rear tyre
// (left -16.5, width 9.5) gets lines at -14.5, -12 and -9.5. A front tyre (left 7, width 6.5) gets
// lines at 9 and 11.5.
void tyre(QPainter& p, const QRectF& r) {
    p.setPen(QPen(palette::grey(2), 1));
    p.setBrush(palette::grey(6));
    p.drawRoundedRect(r, 1.5, 1.5);
    p.setPen(QPen(palette::grey(10), 1));
    for (double x = r.left() + 2; x < r.right() - 1; x += 2.5)
        p.drawLine(QPointF(x, r.top() + 1), QPointF(x, r.bottom() - 1));
}

}  // namespace

CarLook heroLook() {
    return {Hue::Blue, palette::ramp(Hue::Yellow, 9)};
}

CarLook enemyLook(int speedClass) {
    // 3 is the fastest class: red; then orange, the slow purple and green.
    static const std::array<Hue, 4> hues{Hue::Purple, Hue::Orange, Hue::Green, Hue::Red};
    // The & 3 folds any class into 0..3: for example, 5 gives index 1, Orange.
    return {hues[speedClass & 3], palette::grey(30)};
}

// Draws in car-local units centred on the origin, nose toward +x. The caller sets the translation,
// rotation and scale, and the painter is left with the last pen and brush used here.
void paintCar(QPainter& p, const CarLook& look) {
    const Hue h = look.body;
    // Wheels first, the body covers their inner sides: big ones at the back.
    tyre(p, QRectF(-16.5, -13, 9.5, 5.5));
    tyre(p, QRectF(-16.5, 7.5, 9.5, 5.5));
    tyre(p, QRectF(7, -12, 6.5, 4));
    tyre(p, QRectF(7, 8, 6.5, 4));
    // Axles.
    p.setPen(QPen(palette::grey(12), 1.5));
    // The axles are drawn before the body, so only their ends between the body and the tyres show.
    p.drawLine(QPointF(-12, -9), QPointF(-12, 9));
    p.drawLine(QPointF(10, -8.5), QPointF(10, 8.5));

    // Body, lit along its spine.
    QLinearGradient shade(0, -10, 0, 10);
    shade.setColorAt(0.0, palette::ramp(h, 5));
    shade.setColorAt(0.5, palette::ramp(h, 10));
    shade.setColorAt(1.0, palette::ramp(h, 5));
    p.setPen(QPen(palette::ramp(h, 2), 1));
    p.setBrush(shade);
    p.drawPath(bodyOutline());
    // The wide rear wing, dark with a lit edge.
    p.setPen(QPen(palette::ramp(h, 1), 1));
    p.setBrush(palette::ramp(h, 3));
    // The wing spans x from -19 to -14, overlapping the tail at -16, so it is drawn after the body
    // to sit on top.
    p.drawRect(QRectF(-19, -12.5, 5, 25));
    p.setPen(QPen(palette::ramp(h, 8), 1));
    p.drawLine(QPointF(-15.5, -11.5), QPointF(-15.5, 11.5));
    // The narrow front wing and the white nose cone pointing ahead.
    p.setPen(QPen(palette::ramp(h, 2), 1));
    p.setBrush(palette::ramp(h, 7));
    p.drawRect(QRectF(15, -8.5, 3, 17));
    p.setPen(QPen(palette::grey(12), 0.8));
    p.setBrush(palette::grey(30));
    // The cone runs from x = 12 to 19.5, past the front wing's edge at 18, so it shows as the tip.
    p.drawPolygon(QPolygonF({{12, -2.5}, {19.5, -1}, {19.5, 1}, {12, 2.5}}));
    // Racing stripe along the spine.
    p.setPen(Qt::NoPen);
    p.setBrush(palette::grey(29));
    p.drawRect(QRectF(3, -1.5, 9.5, 3));
    // The stripe breaks between x = -10 and 3, where the cockpit ellipse (x from -9 to 3) is drawn
    // over it.
    p.drawRect(QRectF(-14, -1.5, 4, 3));
    // Side pods' air intakes.
    p.setBrush(palette::ramp(h, 3));
    p.drawRect(QRectF(-7, -8.5, 6, 2));
    p.drawRect(QRectF(-7, 6.5, 6, 2));
    // Cockpit with the driver's helmet.
    p.setPen(QPen(palette::ramp(h, 2), 1));
    p.setBrush(palette::ramp(Hue::Indigo, 2));
    p.drawEllipse(QPointF(-3, 0), 6, 4.5);
    // darker(160) divides the helmet colour's brightness by 1.6 for its rim.
    p.setPen(QPen(look.helmet.darker(160), 0.8));
    p.setBrush(look.helmet);
    p.drawEllipse(QPointF(-4, 0), 2.8, 2.8);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::ramp(Hue::Cyan, 9));
    p.drawRect(QRectF(-2.2, -1.2, 1.6, 2.4));  // visor
    // Windscreen glint.
    p.setBrush(palette::ramp(Hue::Cyan, 12));
    p.drawRect(QRectF(1, -2.5, 1.5, 5));
}

QImage carSheet(const CarLook& look) {
    // Frames in heading order: down, up, left, right.
    static const std::array<double, art::kCarFrames> angles{90, -90, 180, 0};
    std::vector<QImage> frames;
    for (double angle : angles) {
        QImage f = layer(art::kCarWidth, art::kCarHeight);
        QPainter p(&f);
        smooth(p);
        // The painter is translated to the cell's centre before rotating, so each heading turns
        // about the middle of its frame rather than its corner.
        p.translate(art::kCarWidth / 2.0, art::kCarHeight / 2.0);
        p.rotate(angle);
        paintCar(p, look);
        // Painting is ended before the frame is stored, so the vector receives the finished image.
        p.end();
        frames.push_back(f);
    }
    return sheetFromLayers(frames, art::kCarWidth, art::kCarHeight, QSize(200, 84));
}

namespace {

// The star has 2 × spikes points, π / spikes radians apart, starting turn radians from +x. Even
// points lie at outer and odd ones at inner. For example, 8 spikes give 16 points every 22.5°.
void burst(QPainter& p, QPointF c, int spikes, double inner, double outer, double turn,
           const QColor& fill) {
    QPainterPath star;
    for (int i = 0; i < spikes * 2; ++i) {
        const double a = (i * M_PI / spikes) + turn;
        const double r = (i % 2 == 0) ? outer : inner;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0) {
            star.moveTo(pt);
        } else {
            star.lineTo(pt);
        }
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(star);
}

void puff(QPainter& p, QPointF c, double r, const QColor& edge, const QColor& middle) {
    // The gradient centre sits 0.3r up and to the left, which lights the puff from that side. The
    // far lower-right edge lies about 1.42r from it, beyond the 1.2r radius, so that rim takes the
    // edge colour flat.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.2);
    g.setColorAt(0, middle);
    g.setColorAt(1, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

void explosionPhase(QPainter& p, int phase) {
    const QPointF c(16, 15.5);
    // Seeding with the phase makes every phase draw the same each run while still differing from
    // its neighbours. Only the default branch reads the generator, so each phase past 3 is its own
    // smoke cloud.
    Rng rng(77 + phase);
    switch (phase) {
        case 0:  // the flash
            burst(p, c, 8, 5, 14, 0.2, palette::ramp(Hue::Yellow, 9));
            burst(p, c, 8, 3.5, 9, 0.6, palette::ramp(Hue::Yellow, 13));
            puff(p, c, 3.5, palette::ramp(Hue::Yellow, 14), palette::grey(31));
            break;
        case 1:  // the fireball grows
            burst(p, c, 10, 8, 14.5, 0.1, palette::ramp(Hue::Orange, 8));
            puff(p, c, 9, palette::ramp(Hue::Orange, 9), palette::ramp(Hue::Yellow, 11));
            puff(p, c, 5, palette::ramp(Hue::Yellow, 11), palette::grey(31));
            break;
        case 2: {  // the full fireball
            const std::array<QPointF, 7> blobs{
                {{16, 15.5}, {9, 11}, {23, 10}, {9, 21}, {23, 21}, {16, 7}, {16, 24}}};
            for (const QPointF& b : blobs)
                puff(p, b, 7.5, palette::ramp(Hue::Red, 6), palette::ramp(Hue::Orange, 8));
            for (const QPointF& b : blobs)
                puff(p, (b + c) / 2, 4.5, palette::ramp(Hue::Orange, 9),
                     palette::ramp(Hue::Yellow, 10));
            puff(p, c, 4, palette::ramp(Hue::Yellow, 11), palette::ramp(Hue::Yellow, 14));
            break;
        }
        case 3: {  // burning out into smoke
            for (int i = 0; i < 8; ++i) {
                // This places eight smoke puffs 45° apart on a ring of radius 9, over which the
                // dying fireball is drawn.
                const double a = i * M_PI / 4 + 0.3;
                puff(p, c + QPointF(9 * std::cos(a), 9 * std::sin(a)), 5.5, palette::grey(9),
                     palette::grey(15));
            }
            puff(p, c, 8, palette::ramp(Hue::Red, 5), palette::ramp(Hue::Orange, 8));
            puff(p, c, 4, palette::ramp(Hue::Orange, 9), palette::ramp(Hue::Yellow, 11));
            break;
        }
        default: {  // a drifting cloud of smoke
            for (int i = 0; i < 7; ++i) {
                const double a = i * 2 * M_PI / 7 + 0.5;
                const double r = 8 + rng.range(0, 3);
                puff(p, c + QPointF(r * std::cos(a), r * std::sin(a)), rng.range(4, 6),
                     palette::grey(9), palette::grey(18));
            }
            puff(p, c, 6, palette::grey(11), palette::grey(21));
            p.setPen(Qt::NoPen);
            p.setBrush(palette::ramp(Hue::Orange, 9));
            for (int i = 0; i < 5; ++i)
                p.drawEllipse(QPointF(rng.range(8, 24), rng.range(8, 23)), 1, 1);
            break;
        }
    }
}

}  // namespace

QImage explosionSheet() {
    std::vector<QImage> frames;
    // Each phase number selects its own switch case, so frames 0 to 3 show the fixed stages and
    // every later frame shows a differently seeded smoke cloud.
    for (int phase = 0; phase < art::kExplosionFrames; ++phase) {
        QImage f = layer(art::kExplosionWidth, art::kExplosionHeight);
        QPainter p(&f);
        smooth(p);
        explosionPhase(p, phase);
        p.end();
        frames.push_back(f);
    }
    // The sheet has a fixed 175 × 68 size, like the car sheet's 200 × 84. Any area the cells leave
    // over stays black.
    return sheetFromLayers(frames, art::kExplosionWidth, art::kExplosionHeight, QSize(175, 68));
}

}  // namespace artgen
