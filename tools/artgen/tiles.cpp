// The track tiles: seven themes of road, walls, flags, rocks and skid
// patches. Every tile a car drives on keeps a plain 3-pixel ring of its
// theme's road colour along its edges, so any two of them join without a seam.

#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <functional>

#include "assets/art/art_names.h"
#include "kit.h"
#include "pictures.h"

namespace artgen {
namespace {

// Paints every track tile as one small image, choosing a theme by sheet column and a tile kind by
// sheet row. theme() builds the colour and style set for a column. tile() lays down that theme's
// road or wall background and then draws the kind's picture on top: a flag, rock, oil patch,
// markings or kerb. tileSet() places every theme-and-kind pair on one sheet, and greyTile() paints
// a lone neutral road with a faded flag. Each picture is run through palette::quantise only after
// its painter has ended.
constexpr int kT = art::kTileSize;
constexpr int kRing = 3;  // the plain edge of every road tile

enum class WallStyle { Bricks, Studs, Sandstone, Bullseye, Stones, Gems, Concrete };
enum class WallB { Trees, Tyres, Bushes, Buildings, Water, Stars };

// One column's look. road, roadLight and roadDark are the surface and its two grit shades. wallHue
// colours only the Bricks and Studs wall styles; the other styles use fixed hues. kerbA is the
// kerb base and kerbB its stripes.
struct Theme {
    QColor road, roadLight, roadDark;
    WallStyle wall;
    Hue wallHue;
    WallB wallB;
    QColor kerbA, kerbB;
};

// Any column without its own case falls to the grey concrete theme with tyre walls, and wallB()
// tells that theme apart by its grey(8) road.
Theme theme(int column) {
    using palette::grey;
    using palette::ramp;
    switch (column) {
        case art::kEpisode:
            return {grey(9),  grey(11),     grey(7),           WallStyle::Bricks,
                    Hue::Red, WallB::Trees, ramp(Hue::Red, 7), grey(29)};
        case art::kMadman:
            return {
                ramp(Hue::Indigo, 3), ramp(Hue::Indigo, 4), ramp(Hue::Indigo, 2), WallStyle::Studs,
                Hue::Magenta,         WallB::Tyres,         ramp(Hue::Yellow, 8), grey(3)};
        case art::kWhatA:
            return {ramp(Hue::Brown, 4),  ramp(Hue::Brown, 5),
                    ramp(Hue::Brown, 3),  WallStyle::Sandstone,
                    Hue::Orange,          WallB::Bushes,
                    ramp(Hue::Orange, 8), grey(29)};
        case art::kTarget:
            return {ramp(Hue::Slate, 4),
                    ramp(Hue::Slate, 5),
                    ramp(Hue::Slate, 3),
                    WallStyle::Bullseye,
                    Hue::Red,
                    WallB::Buildings,
                    ramp(Hue::Blue, 7),
                    grey(29)};
        case art::kFishbut:
            return {ramp(Hue::Teal, 2), ramp(Hue::Teal, 3), ramp(Hue::Teal, 1), WallStyle::Stones,
                    Hue::Teal,          WallB::Water,       ramp(Hue::Cyan, 8), grey(29)};
        case art::kBonus:
            return {ramp(Hue::Purple, 2),  ramp(Hue::Purple, 3), ramp(Hue::Purple, 1),
                    WallStyle::Gems,       Hue::Yellow,          WallB::Stars,
                    ramp(Hue::Magenta, 9), ramp(Hue::Yellow, 10)};
        default:
            return {grey(8),
                    grey(10),
                    grey(6),
                    WallStyle::Concrete,
                    Hue::Slate,
                    WallB::Tyres,
                    ramp(Hue::Yellow, 9),
                    grey(6)};
    }
}

// Plain road: the theme's surface with grit, kept off the edge ring.
void road(QPainter& p, const Theme& t, uint32_t seed) {
    p.fillRect(0, 0, kT, kT, t.road);
    Rng rng(seed);
    for (int i = 0; i < 70; ++i) {
        // The bounds start at kRing + 1 and end at kT - kRing - 2, one pixel further in than the
        // ring on each side; on a 50-pixel tile that is 4 and 45.
        const int x = rng.range(kRing + 1, kT - kRing - 2);
        const int y = rng.range(kRing + 1, kT - kRing - 2);
        // Odd and even passes alternate the light and dark shades, so the grit mixes evenly.
        p.fillRect(x, y, 1, 1, (i % 2) ? t.roadLight : t.roadDark);
    }
}

// Each wall style calls this last, so its 2-pixel bevel sits over the pattern on all four edges.
void wallBevel(QPainter& p, const QColor& light, const QColor& dark) {
    bevel(p, QRect(0, 0, kT, kT), light, dark, 2);
}

// Paints staggered bricks over mortar. The caller picks the row count and brick width, and the
// caller's bevel goes on afterwards.
void bricks(QPainter& p, Hue h, int rows, int brickWidth) {
    p.fillRect(0, 0, kT, kT, palette::grey(13));  // mortar
    // Integer division, so any remainder at the bottom stays mortar: 3 rows on a 50-pixel tile
    // give rows of 16 and a 2-pixel strip.
    const int rowHeight = kT / rows;
    // A fixed seed, so both brick styles take their shades from the same sequence whatever the
    // theme.
    Rng rng(11);
    for (int r = 0; r < rows; ++r) {
        const int y = r * rowHeight;
        // Odd rows shift left by half a brick, 12 for a width of 25, and start before x = 0, so a
        // cut brick fills the left edge.
        const int offset = (r % 2) ? brickWidth / 2 : 0;
        for (int x = -offset; x < kT; x += brickWidth) {
            // Each brick is inset one pixel all round so the mortar shows between bricks. Its top
            // line is then lit and its bottom line shaded.
            const QRect b(x + 1, y + 1, brickWidth - 2, rowHeight - 2);
            p.fillRect(b, palette::ramp(h, 5 + rng.range(0, 2)));
            p.fillRect(b.left(), b.top(), b.width(), 1, palette::ramp(h, 9));
            p.fillRect(b.left(), b.bottom(), b.width(), 1, palette::ramp(h, 3));
        }
    }
}

void wall(QPainter& p, const Theme& t) {
    using palette::grey;
    using palette::ramp;
    const Hue h = t.wallHue;
    switch (t.wall) {
        case WallStyle::Bricks:
            bricks(p, h, 5, 25);
            wallBevel(p, ramp(h, 11), ramp(h, 2));
            break;
        case WallStyle::Sandstone:
            bricks(p, Hue::Orange, 3, 50);
            wallBevel(p, ramp(Hue::Orange, 12), ramp(Hue::Brown, 2));
            break;
        case WallStyle::Studs: {
            // A diagonal gradient, a groove cross through the middle and four studs at 9 and 40 on
            // each axis.
            QLinearGradient g(0, 0, kT, kT);
            g.setColorAt(0, ramp(h, 8));
            g.setColorAt(1, ramp(h, 5));
            p.fillRect(0, 0, kT, kT, g);
            p.setPen(QPen(ramp(h, 3), 1));
            p.drawLine(25, 4, 25, 45);
            p.drawLine(4, 25, 45, 25);
            for (int y : {9, 40})
                for (int x : {9, 40}) {
                    p.setPen(QPen(ramp(h, 3), 1));
                    p.setBrush(ramp(h, 12));
                    p.drawEllipse(QPointF(x, y), 3, 3);
                }
            wallBevel(p, ramp(h, 12), ramp(h, 2));
            break;
        }
        case WallStyle::Bullseye: {
            p.fillRect(0, 0, kT, kT, grey(27));
            const std::array<QColor, 5> rings{ramp(Hue::Red, 7), grey(30), ramp(Hue::Red, 7),
                                              grey(30), ramp(Hue::Red, 7)};
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 5; ++i) {
                p.setBrush(rings[i]);
                // Radii 21, 16.5, 12, 7.5 and 3, drawn largest first, so each smaller disc covers
                // the centre of the one before and leaves a ring of alternating red and white.
                const double r = 21 - i * 4.5;
                p.drawEllipse(QPointF(25, 25), r, r);
            }
            wallBevel(p, grey(31), grey(12));
            break;
        }
        case WallStyle::Stones: {
            p.fillRect(0, 0, kT, kT, ramp(Hue::Teal, 3));
            // Five hand-placed stones that fill the area from 2 to 48 on both axes, with gaps
            // between them where the dark teal ground shows.
            const std::array<QRectF, 5> stones{{{2, 2, 26, 20},
                                                {29, 2, 19, 24},
                                                {2, 23, 17, 25},
                                                {20, 23, 14, 25},
                                                {35, 27, 13, 21}}};
            for (const QRectF& s : stones) {
                QLinearGradient g(s.topLeft(), s.bottomRight());
                g.setColorAt(0, ramp(Hue::Teal, 9));
                g.setColorAt(1, ramp(Hue::Teal, 5));
                p.setPen(QPen(ramp(Hue::Teal, 2), 1));
                p.setBrush(g);
                // The half-pixel inset keeps the 1-pixel outline inside each stone's rectangle.
                p.drawRoundedRect(s.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
            }
            wallBevel(p, ramp(Hue::Teal, 11), ramp(Hue::Teal, 1));
            break;
        }
        case WallStyle::Gems: {
            QLinearGradient g(0, 0, 0, kT);
            g.setColorAt(0, ramp(Hue::Yellow, 10));
            g.setColorAt(1, ramp(Hue::Orange, 6));
            p.fillRect(0, 0, kT, kT, g);
            // A diamond spanning 10 to 40 across and 9 to 41 down, with a smaller lighter quad in
            // its upper half as a facet.
            QPainterPath gem;
            gem.moveTo(25, 9);
            gem.lineTo(40, 25);
            gem.lineTo(25, 41);
            gem.lineTo(10, 25);
            gem.closeSubpath();
            p.setPen(QPen(ramp(Hue::Blue, 3), 1.5));
            p.setBrush(ramp(Hue::Cyan, 8));
            p.drawPath(gem);
            p.setPen(Qt::NoPen);
            p.setBrush(ramp(Hue::Cyan, 13));
            p.drawPolygon(QPolygonF({{25, 12}, {33, 22}, {25, 25}, {17, 22}}));
            wallBevel(p, ramp(Hue::Yellow, 14), ramp(Hue::Orange, 3));
            break;
        }
        case WallStyle::Concrete: {
            p.fillRect(0, 0, kT, kT, grey(17));
            Rng rng(5);
            // Ninety grit pixels held between 3 and 46, clear of most of the bevel.
            for (int i = 0; i < 90; ++i)
                p.fillRect(rng.range(3, 46), rng.range(3, 46), 1, 1, (i % 2) ? grey(19) : grey(14));
            p.setPen(QPen(grey(11), 1));
            // One seam across the middle, as between two slabs.
            p.drawLine(3, 25, 46, 25);
            wallBevel(p, grey(24), grey(7));
            break;
        }
    }
}

void grass(QPainter& p, const QColor& base, const QColor& blade, uint32_t seed) {
    p.fillRect(0, 0, kT, kT, base);
    Rng rng(seed);
    p.setPen(blade);
    for (int i = 0; i < 60; ++i) {
        // y starts at 1 because each blade also covers the pixel above it.
        const int x = rng.range(0, kT - 1), y = rng.range(1, kT - 1);
        p.drawLine(x, y, x, y - 1);
    }
}

void tree(QPainter& p, QPointF c, double r) {
    p.setPen(Qt::NoPen);
    p.setBrush(palette::ramp(Hue::Moss, 1));
    p.drawEllipse(c + QPointF(2, 3), r, r);  // shadow
    // The gradient's centre sits up and left of the crown by a third of its radius, so the lit
    // side faces the same way the shadow at (2, 3) points away from.
    QRadialGradient g(c - QPointF(r / 3, r / 3), r * 1.3);
    g.setColorAt(0, palette::ramp(Hue::Lime, 9));
    g.setColorAt(0.6, palette::ramp(Hue::Green, 6));
    g.setColorAt(1, palette::ramp(Hue::Green, 3));
    p.setPen(QPen(palette::ramp(Hue::Green, 2), 1));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

// A tyre, a lighter ring 2.5 pixels inside its edge and a hub of radius r / 2.5; at r = 11.5 that
// is a ring of 9 and a hub of about 4.6.
void tyreStack(QPainter& p, QPointF c, double r) {
    p.setPen(QPen(palette::grey(1), 1));
    p.setBrush(palette::grey(5));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(palette::grey(9), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r - 2.5, r - 2.5);
    p.setPen(QPen(palette::grey(2), 1));
    p.setBrush(palette::grey(3));
    p.drawEllipse(c, r / 2.5, r / 2.5);
}

void star(QPainter& p, QPointF c, double outer, const QColor& fill, const QColor& edge) {
    QPainterPath s;
    // Ten points at 36-degree steps starting straight up, where -pi/2 points up because y grows
    // downward. Odd points sit at 0.45 of the outer radius, which gives five sharp tips.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2) ? outer * 0.45 : outer;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0) {
            s.moveTo(pt);
        } else {
            s.lineTo(pt);
        }
    }
    s.closeSubpath();
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawPath(s);
}

void wallB(QPainter& p, const Theme& t) {
    using palette::grey;
    using palette::ramp;
    switch (t.wallB) {
        case WallB::Trees:
            grass(p, ramp(Hue::Moss, 4), ramp(Hue::Moss, 6), 21);
            tree(p, {14, 14}, 11);
            tree(p, {37, 18}, 10);
            tree(p, {22, 36}, 12);
            break;
        case WallB::Tyres:
            // The grey(8) test picks out the default concrete theme, giving it a grey(13) ground,
            // while the indigo theme's tyres sit on indigo.
            p.fillRect(0, 0, kT, kT, t.road == grey(8) ? grey(13) : ramp(Hue::Indigo, 5));
            // Centres 24 apart with radius 11.5 leave the four stacks about a pixel from touching.
            for (int y : {13, 37})
                for (int x : {13, 37}) tyreStack(p, {double(x), double(y)}, 11.5);
            break;
        case WallB::Bushes:
            grass(p, ramp(Hue::Brown, 8), ramp(Hue::Brown, 10), 22);
            // Each bush is an outlined ellipse with a lighter blob up and left of its centre as a
            // highlight.
            for (QPointF c : {QPointF(12, 13), QPointF(36, 11), QPointF(16, 37), QPointF(38, 35)}) {
                p.setPen(QPen(ramp(Hue::Green, 2), 1));
                p.setBrush(ramp(Hue::Lime, 5));
                p.drawEllipse(c, 9, 8);
                p.setPen(Qt::NoPen);
                p.setBrush(ramp(Hue::Lime, 8));
                p.drawEllipse(c - QPointF(2, 2), 4, 3);
            }
            break;
        case WallB::Buildings: {
            p.fillRect(0, 0, kT, kT, grey(6));
            // Two stacked roofs on the left and one tall roof on the right, separated by 2-pixel
            // gaps of dark ground.
            const std::array<QRect, 3> roofs{{{2, 2, 27, 22}, {31, 2, 17, 46}, {2, 26, 27, 22}}};
            const std::array<QColor, 3> colours{ramp(Hue::Slate, 9), ramp(Hue::Brown, 8),
                                                ramp(Hue::Slate, 7)};
            for (int i = 0; i < 3; ++i) {
                p.fillRect(roofs[i], colours[i]);
                // Each roof gets its own bevel from lighter and darker copies of its colour, so
                // every building reads as raised.
                bevel(p, roofs[i], colours[i].lighter(130), colours[i].darker(170), 2);
            }
            p.fillRect(8, 8, 6, 5, grey(10));  // air vents and a skylight
            p.fillRect(36, 10, 7, 7, ramp(Hue::Cyan, 8));
            p.fillRect(36, 30, 7, 7, ramp(Hue::Cyan, 8));
            p.fillRect(17, 33, 6, 6, grey(10));
            break;
        }
        case WallB::Water: {
            p.fillRect(0, 0, kT, kT, ramp(Hue::Blue, 5));
            p.setPen(QPen(ramp(Hue::Cyan, 10), 1.5));
            p.setBrush(Qt::NoBrush);
            for (int row = 0; row < 4; ++row) {
                // Rows at y = 7, 19.5, 32 and 44.5. Odd rows shift by half the 25-pixel step, so
                // the waves stagger like bricks.
                const double y = 7 + row * 12.5;
                const double shift = (row % 2) ? 12.5 : 0;
                for (double x = -shift; x < kT; x += 25) {
                    QPainterPath wave;
                    // Each wave is a 10-pixel hump whose control point rises 5 above its ends.
                    wave.moveTo(x + 3, y + 2);
                    wave.quadTo(x + 8, y - 3, x + 13, y + 2);
                    p.drawPath(wave);
                }
            }
            break;
        }
        case WallB::Stars:
            p.fillRect(0, 0, kT, kT, ramp(Hue::Indigo, 2));
            star(p, {15, 15}, 10, ramp(Hue::Yellow, 10), ramp(Hue::Orange, 5));
            star(p, {37, 28}, 9, ramp(Hue::Magenta, 10), ramp(Hue::Magenta, 4));
            star(p, {16, 39}, 7, ramp(Hue::Cyan, 10), ramp(Hue::Blue, 4));
            // Two single white pixels as distant stars between the three drawn ones.
            p.fillRect(40, 8, 1, 1, grey(31));
            p.fillRect(30, 44, 1, 1, grey(31));
            break;
    }
}

// Kerb stones in diagonal stripes: the decorative edge of a track.
void wallC(QPainter& p, const Theme& t) {
    p.fillRect(0, 0, kT, kT, t.kerbA);
    p.setPen(Qt::NoPen);
    p.setBrush(t.kerbB);
    // Parallelograms 10 wide on a 20 pitch, each slanting one pixel right per pixel down. Starting
    // at -kT lets the stripes that begin off the left edge still cover the lower left corner.
    for (int k = -kT; k < kT; k += 20) {
        p.drawPolygon(QPolygonF({{double(k), 0},
                                 {k + 10.0, 0},
                                 {k + 10.0 + kT, double(kT)},
                                 {double(k) + kT, double(kT)}}));
    }
    // Raised with fixed grey edges rather than theme colours, so every theme's kerb has the same
    // edge.
    bevel(p, QRect(0, 0, kT, kT), palette::grey(30), palette::grey(3), 2);
}

// A flag on a pole standing on the road. special adds a star on the cloth and three sparkles
// around it.
void flag(QPainter& p, const QColor& cloth, const QColor& clothDark, const QColor& pole,
          bool special) {
    // Shadow at the foot of the pole.
    p.setPen(Qt::NoPen);
    p.setBrush(palette::grey(2));
    p.drawEllipse(QPointF(20, 42), 7, 2.5);
    // The pole.
    p.setPen(QPen(pole.darker(200), 1));
    p.setBrush(pole);
    p.drawRect(QRectF(17.5, 7, 3, 35));
    p.setBrush(pole.lighter(130));
    p.drawEllipse(QPointF(19, 6.5), 2.5, 2.5);
    // The cloth, waving.
    QPainterPath c;
    c.moveTo(20.5, 9);
    c.quadTo(28, 5, 34, 10);
    c.quadTo(39, 13, 43, 11);
    c.lineTo(43, 25);
    c.quadTo(38, 27, 33, 24);
    c.quadTo(27, 20, 20.5, 25);
    c.closeSubpath();
    // The gradient runs across the cloth from dark to light, dark and light again, which reads as
    // two folds between the pole and the tip.
    QLinearGradient g(20, 0, 43, 0);
    g.setColorAt(0, clothDark);
    g.setColorAt(0.4, cloth);
    g.setColorAt(0.7, clothDark);
    g.setColorAt(1, cloth);
    p.setPen(QPen(clothDark.darker(170), 1));
    p.setBrush(g);
    p.drawPath(c);
    // Only the special flag gets the star, centred on the cloth, and the white sparkle crosses.
    if (special) {
        star(p, {31, 16.5}, 6, palette::ramp(Hue::Yellow, 11), palette::ramp(Hue::Orange, 4));
        // Sparkles around it.
        p.setPen(QPen(palette::grey(31), 1));
        for (QPointF s : {QPointF(9, 12), QPointF(40, 35), QPointF(10, 33)}) {
            p.drawLine(s - QPointF(2.5, 0), s + QPointF(2.5, 0));
            p.drawLine(s - QPointF(0, 2.5), s + QPointF(0, 2.5));
        }
    }
}

// A faceted boulder with its shadow and two chips, drawn over plain road.
void rock(QPainter& p) {
    using palette::ramp;
    p.setPen(Qt::NoPen);
    p.setBrush(palette::grey(2));
    p.drawEllipse(QPointF(27, 38), 19, 6);  // shadow
    const QPolygonF boulder(
        {{8, 34}, {11, 20}, {19, 11}, {28, 8}, {38, 14}, {43, 25}, {41, 37}, {28, 41}, {16, 40}});
    // Lit at the top left and dark at the bottom right, matching the other tiles' light.
    QLinearGradient g(10, 8, 40, 40);
    g.setColorAt(0, ramp(Hue::Brown, 10));
    g.setColorAt(1, ramp(Hue::Brown, 3));
    p.setPen(QPen(ramp(Hue::Brown, 1), 1.5));
    p.setBrush(g);
    p.drawPolygon(boulder);
    // Facets and cracks.
    p.setPen(QPen(ramp(Hue::Brown, 12), 1.2));
    // A light facet edge along the upper left, then dark cracks branching from the top point.
    p.drawPolyline(QPolygonF({{13, 22}, {20, 14}, {28, 11}}));
    p.setPen(QPen(ramp(Hue::Brown, 1), 1.2));
    p.drawPolyline(QPolygonF({{28, 11}, {26, 22}, {33, 29}, {31, 40}}));
    p.drawPolyline(QPolygonF(QList<QPointF>{{26, 22}, {16, 27}}));
    // Two sharp chips beside it.
    p.setPen(QPen(ramp(Hue::Brown, 1), 1));
    p.setBrush(ramp(Hue::Brown, 6));
    p.drawPolygon(QPolygonF({{5, 42}, {8, 37}, {12, 43}}));
    p.drawPolygon(QPolygonF({{40, 44}, {44, 39}, {46, 45}}));
}

void skidPatch(QPainter& p) {
    using palette::ramp;
    // Four overlapping blots. Simplifying the winding-filled path merges them into one outline, so
    // the pen traces only the outer edge and draws no lines where the blots overlap.
    QPainterPath oil;
    oil.addEllipse(QPointF(22, 24), 15, 11);
    oil.addEllipse(QPointF(32, 30), 11, 9);
    oil.addEllipse(QPointF(15, 32), 7, 6);
    oil.addEllipse(QPointF(34, 16), 6, 5);
    oil.setFillRule(Qt::WindingFill);
    p.setPen(QPen(palette::grey(4), 1));
    p.setBrush(palette::grey(1));
    p.drawPath(oil.simplified());
    // The rainbow sheen of oil on the road.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ramp(Hue::Purple, 7), 1.5));
    // Qt arc angles are in sixteenths of a degree: this arc starts at 30 degrees and sweeps 120.
    p.drawArc(QRectF(12, 16, 20, 14), 30 * 16, 120 * 16);
    p.setPen(QPen(ramp(Hue::Blue, 8), 1.5));
    p.drawArc(QRectF(14, 18, 20, 14), 20 * 16, 110 * 16);
    p.setPen(QPen(ramp(Hue::Green, 8), 1.2));
    p.drawArc(QRectF(25, 25, 14, 10), 200 * 16, 100 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::grey(28));
    // A small pale glint on the oil.
    p.drawEllipse(QPointF(17, 21), 2, 1.3);
}

// A dashed centre line across the tile both ways.
void markings(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(palette::ramp(Hue::Yellow, 10));
    // Horizontal dashes at x = 5, 21 and 37 and vertical ones at y = 5 and 37, each 8 long, so all
    // of them end by 45, clear of the ring. The middle vertical dash is skipped, so the centre
    // shows only the horizontal one.
    for (int s : {5, 21, 37}) {
        p.drawRect(QRectF(s, 24, 8, 2));
        if (s != 21) p.drawRect(QRectF(24, s, 2, 8));
    }
}

// Paints the tile for one sheet column and row. Every kind without a case of its own, such as any
// row past the listed ones, becomes a kerb.
QImage tile(int column, int kind) {
    const Theme t = theme(column);
    // The canvas starts as plain road. Wall kinds paint over the whole tile, and the rest draw
    // road again with grit before their picture.
    QImage img = canvas(kT, kT, t.road);
    QPainter p(&img);
    smooth(p);
    // One seed per column, so each theme's grit differs from the others while every road-based
    // kind in a column shares the same grit.
    const uint32_t seed = 100 + column;
    switch (kind) {
        case art::kRoad:
            road(p, t, seed);
            break;
        case art::kWall:
            wall(p, t);
            break;
        case art::kFlag:
            road(p, t, seed);
            flag(p, palette::ramp(Hue::Yellow, 10), palette::ramp(Hue::Yellow, 7),
                 palette::grey(24), false);
            break;
        case art::kSpecialFlag:
            road(p, t, seed);
            flag(p, palette::ramp(Hue::Red, 8), palette::ramp(Hue::Red, 5),
                 palette::ramp(Hue::Yellow, 9), true);
            break;
        case art::kRock:
            road(p, t, seed);
            rock(p);
            break;
        case art::kSkidPatch:
            road(p, t, seed);
            skidPatch(p);
            break;
        case art::kWallB:
            wallB(p, t);
            break;
        case art::kRoadMarked:
            road(p, t, seed);
            markings(p);
            break;
        default:
            wallC(p, t);
            break;
    }
    // The painter is ended before quantise changes the image it was drawing on.
    p.end();
    palette::quantise(img);
    return img;
}

}  // namespace

// The sheet has one column per theme and one row per kind, each tile at (column * kT, kind * kT).
// Every cell is overwritten, so the grey(0) fill never shows.
QImage tileSet() {
    QImage set = canvas(kT * art::kThemeCount, kT * art::kKindCount, palette::grey(0));
    QPainter p(&set);
    for (int column = 0; column < art::kThemeCount; ++column)
        for (int kind = 0; kind < art::kKindCount; ++kind)
            p.drawImage(column * kT, kind * kT, tile(column, kind));
    return set;
}

QImage greyTile() {
    const Theme t = theme(art::kNeutral);
    QImage img = canvas(kT, kT, t.road);
    QPainter p(&img);
    smooth(p);
    // Same theme and seed as tile() uses, so this grit matches the road tile in the neutral
    // column.
    road(p, t, 100 + art::kNeutral);
    // The ghost of the flag that stood here.
    p.setOpacity(0.35);
    flag(p, palette::grey(20), palette::grey(14), palette::grey(16), false);
    p.end();
    palette::quantise(img);
    return img;
}

}  // namespace artgen
