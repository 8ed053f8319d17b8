// The pictures of the game's front door: the title window's picture with its
// three menu words, the about picture, the winner picture, the menu pointer
// and the window icon.

#include <QPainterPath>
#include <array>
#include <cmath>

#include "assets/art/art_names.h"
#include "kit.h"
#include "pictures.h"
#include "scene.h"

namespace artgen {
namespace {

constexpr int kT = art::kTileSize;

// 13 x 10 cells of 50 x 50 (the last column and row are cut): K kerb, # wall,
// T trees, . road, F flag, S special flag, R rock, O skid patch.
constexpr std::array<const char*, 10> kTitleMaze{{
    "KKTKKKKKKKTKK",
    "KF...#...F..K",
    "K.##.#.##.#.T",
    "K.#F...#S.#.K",
    "T...##.....RK",
    "K.#....#O#..K",
    "KKKKKKKKKKKKK",
    "KKKKKKKKKKKKK",
    "KKKKKKKKKKKKK",
    "KKKKKKKKKKKKK",
}};

// The game's name in its logo style: yellow to red, dark outline, leaning.
void logo(QPainter& p, const QRectF& r, int pixelSize) {
    QFont title = font(Face::DejaVuBold, pixelSize);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    leaningText(p, r, "VINDREL", title,
                logoFill(r.top() + r.height() * 0.1, r.bottom() - r.height() * 0.1),
                pixelSize / 24.0, QPointF(pixelSize / 17.0, pixelSize / 17.0));
}

// A dark plate with a bevelled rim, the panels' look.
void plate(QPainter& p, const QRect& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, palette::ramp(Hue::Indigo, 3));
    g.setColorAt(1, palette::ramp(Hue::Indigo, 1));
    p.fillRect(r, g);
    bevel(p, r, palette::ramp(Hue::Indigo, 8), palette::ramp(Hue::Indigo, 0), 2);
    p.restore();
}

// A menu word, filled yellow with a dark outline, centred in r.
void menuWord(QPainter& p, const QRectF& r, const QString& text, int pixelSize) {
    QLinearGradient fill(0, r.top(), 0, r.bottom());
    fill.setColorAt(0, palette::ramp(Hue::Yellow, 13));
    fill.setColorAt(1, palette::ramp(Hue::Orange, 9));
    outlinedText(p, r, text, font(Face::Heavy, pixelSize), fill, palette::ramp(Hue::Indigo, 0), 1.5,
                 QPointF(1.5, 1.5), palette::grey(0));
}

QRectF pixels(int left, int top, int width, int height) {
    // Twips of the title window's hot spots, 15 a pixel.
    return QRectF(left / 15.0, top / 15.0, width / 15.0, height / 15.0);
}

// A burst of sparks for the winner picture.
void burst(QPainter& p, QPointF c, double radius, Hue hue, Rng& rng) {
    p.save();
    for (int i = 0; i < 28; ++i) {
        const double a = i * 2 * M_PI / 28 + rng.range(0, 10) / 40.0;
        const double len = radius * (0.6 + rng.range(0, 40) / 100.0);
        const QPointF tip(c.x() + std::cos(a) * len, c.y() + std::sin(a) * len);
        QLinearGradient g(c, tip);
        g.setColorAt(0, palette::ramp(hue, 14));
        g.setColorAt(1, palette::ramp(hue, 7));
        p.setPen(QPen(QBrush(g), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() + std::cos(a) * len * 0.25, c.y() + std::sin(a) * len * 0.25),
                   tip);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::ramp(hue, 13));
        p.drawEllipse(tip, 2.2, 2.2);
    }
    p.restore();
}

// A chequered flag waving from a pole, its pole foot at `foot`.
void chequeredFlag(QPainter& p, QPointF foot, double scale) {
    p.save();
    p.translate(foot);
    p.scale(scale, scale);
    p.setPen(QPen(palette::grey(24), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, -100));
    constexpr int kCols = 6, kRows = 4;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            auto at = [&](double u, double v) {
                const double x = u * 12;
                return QPointF(x + 1.5, -100 + v * 10 + 5 * std::sin(x / 18.0));
            };
            QPolygonF cell;
            cell << at(c, r) << at(c + 1, r) << at(c + 1, r + 1) << at(c, r + 1);
            p.setPen(Qt::NoPen);
            p.setBrush((r + c) % 2 ? palette::grey(1) : palette::grey(31));
            p.drawPolygon(cell);
        }
    p.restore();
}

}  // namespace

QImage titlePicture() {
    const QImage tiles = tileSet();
    QImage img = canvas(640, 480, palette::grey(0));
    QPainter p(&img);
    smooth(p);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 13; ++c)
            p.drawImage(c * kT - 5, r * kT - 15, tiles, art::kEpisode * kT,
                        tileRow(kTitleMaze[r][c]) * kT, kT, kT);
    p.fillRect(QRect(0, 0, 640, 480), QColor(0, 0, 20, 110));

    // The chase along the corridor below the name.
    car(p, heroLook(), QPointF(505, 185), 0, 1.25);
    car(p, enemyLook(3), QPointF(385, 185), 0, 1.25);
    car(p, enemyLook(1), QPointF(300, 185), 0, 1.25);

    // A band behind the name.
    nameBand(p, QRect(0, 20, 640, 140));
    logo(p, QRectF(0, 28, 640, 116), 104);

    // The menu plate: the words lie under the window's hot spots, the caption
    // of the entry under the pointer shows in the slot below them.
    plate(p, QRect(0, 262, 640, 218));
    menuWord(p, pixels(7560, 4800, 1935, 255), "START GAME", 15);
    menuWord(p, pixels(7320, 4200, 1215, 375), "ABOUT", 19);
    const QRectF exitSpot = pixels(600, 4200, 735, 375);
    menuWord(p, QRectF(exitSpot.left(), exitSpot.top(), exitSpot.width(), exitSpot.height() / 2),
             "EXIT", 11);
    menuWord(
        p, QRectF(exitSpot.left(), exitSpot.center().y(), exitSpot.width(), exitSpot.height() / 2),
        "GAME", 11);
    insetBox(p, QRect(110, 384, 428, 52), palette::ramp(Hue::Indigo, 0));

    // A finish line along the plate's top edge, and a line of help at the foot.
    for (int c = 0; c < 80; ++c)
        for (int r = 0; r < 2; ++r)
            p.fillRect(QRect(c * 8, 264 + r * 6, 8, 6),
                       (c + r) % 2 ? palette::grey(3) : palette::grey(27));
    chequeredFlag(p, QPointF(250, 360), 0.6);
    chequeredFlag(p, QPointF(380, 360), 0.6);
    QFont help = font(Face::SansBold, 13);
    p.setFont(help);
    p.setPen(palette::ramp(Hue::Slate, 11));
    p.drawText(QRect(0, 446, 640, 20), Qt::AlignCenter,
               "Take every flag, watch your fuel, outrun the chasers.");
    p.end();
    palette::quantise(img);
    return img;
}

QImage aboutPicture() {
    QImage img = canvas(400, 400, palette::grey(16));
    QPainter p(&img);
    smooth(p);
    // The window shows 398 x 373 pixels of it, and its OK button covers the
    // middle of the bottom strip: everything that must be read stays above.
    plate(p, QRect(6, 6, 386, 318));
    logo(p, QRectF(6, 12, 386, 64), 54);
    QFont sub = font(Face::SansBold, 14);
    p.setFont(sub);
    p.setPen(palette::ramp(Hue::Yellow, 12));
    p.drawText(QRect(6, 76, 386, 20), Qt::AlignCenter, "A maze racing game");
    p.setFont(font(Face::Sans, 12));
    p.setPen(palette::grey(28));
    p.drawText(QRect(24, 98, 350, 52), Qt::AlignHCenter | Qt::TextWordWrap,
               "Steer through 25 scrolling mazes, take every flag of each stage and "
               "keep clear of the cars that hunt you. Fuel runs down by the second.");

    car(p, heroLook(), QPointF(60, 172), 0, 1.0);
    car(p, enemyLook(2), QPointF(340, 172), 180, 1.0);
    QPen rule(palette::ramp(Hue::Indigo, 8), 1);
    p.setPen(rule);
    p.drawLine(QPointF(95, 172), QPointF(305, 172));

    struct KeyLine {
        const char* key;
        const char* what;
    };
    const KeyLine keys[] = {
        {"Arrow keys", "steer the car"},
        {"Space", "stun the cars in your row or column"},
        {"F3", "pause and resume"},
        {"Esc", "quit the game"},
    };
    QFont keyFont = font(Face::SansBold, 12);
    QFont whatFont = font(Face::Sans, 12);
    int y = 192;
    for (const KeyLine& k : keys) {
        insetBox(p, QRect(24, y, 92, 22), palette::grey(3));
        p.setFont(keyFont);
        p.setPen(palette::ramp(Hue::Yellow, 12));
        p.drawText(QRect(24, y, 92, 22), Qt::AlignCenter, k.key);
        p.setFont(whatFont);
        p.setPen(palette::grey(29));
        p.drawText(QRect(126, y, 260, 22), Qt::AlignVCenter | Qt::AlignLeft, k.what);
        y += 30;
    }
    p.end();
    palette::quantise(img);
    return img;
}

QImage winnerPicture() {
    QImage img = canvas(640, 480, palette::grey(0));
    QPainter p(&img);
    smooth(p);
    QRadialGradient sky(320, 300, 420);
    sky.setColorAt(0, palette::ramp(Hue::Indigo, 4));
    sky.setColorAt(1, palette::ramp(Hue::Indigo, 0));
    p.fillRect(img.rect(), sky);
    Rng rng(20);
    for (int i = 0; i < 90; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette::grey(rng.range(14, 31)));
        p.drawEllipse(QPointF(rng.range(0, 639), rng.range(0, 300)), 0.9, 0.9);
    }
    burst(p, QPointF(110, 90), 70, Hue::Red, rng);
    burst(p, QPointF(530, 80), 60, Hue::Cyan, rng);
    burst(p, QPointF(460, 200), 45, Hue::Yellow, rng);
    burst(p, QPointF(170, 215), 40, Hue::Magenta, rng);

    // The finish: a chequered strip across the road, the car over the line.
    p.fillRect(QRect(0, 360, 640, 120), palette::grey(5));
    for (int c = 0; c < 64; ++c)
        for (int r = 0; r < 2; ++r)
            p.fillRect(QRect(c * 10, 356 + r * 10, 10, 10),
                       (c + r) % 2 ? palette::grey(2) : palette::grey(30));
    for (int x = 20; x < 640; x += 80)
        p.fillRect(QRect(x, 420, 40, 5), palette::ramp(Hue::Yellow, 10));
    car(p, heroLook(), QPointF(320, 395), 0, 2.2);
    chequeredFlag(p, QPointF(50, 360), 1.2);
    chequeredFlag(p, QPointF(540, 360), 1.2);

    logo(p, QRectF(0, 110, 640, 90), 80);
    QFont big = font(Face::Heavy, 46);
    QLinearGradient fill(0, 205, 0, 255);
    fill.setColorAt(0, palette::ramp(Hue::Lime, 13));
    fill.setColorAt(1, palette::ramp(Hue::Green, 8));
    outlinedText(p, QRectF(0, 200, 640, 60), "YOU WON!", big, fill, palette::ramp(Hue::Green, 1),
                 2.5, QPointF(3, 3), palette::grey(0));
    p.setFont(font(Face::SansBold, 16));
    p.setPen(palette::grey(30));
    p.drawText(QRect(0, 262, 640, 24), Qt::AlignCenter,
               "All 25 levels driven. Every flag is yours.");
    p.setFont(font(Face::Sans, 13));
    p.setPen(palette::ramp(Hue::Slate, 11));
    p.drawText(QRect(0, 452, 640, 20), Qt::AlignCenter, "Click to go on");
    p.end();
    palette::quantise(img);
    return img;
}

QImage menuPointer() {
    QImage img = layer(32, 32);
    QPainter p(&img);
    smooth(p);
    // A pennant on a short pole; the pole's tip, at the hot spot, points.
    const double hx = art::kMenuPointerHotSpotX, hy = art::kMenuPointerHotSpotY;
    p.setPen(QPen(palette::grey(0), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(hx + 0.5, hy + 0.5), QPointF(hx + 14, hy + 27));
    p.setPen(QPen(palette::grey(29), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(hx + 0.5, hy + 0.5), QPointF(hx + 14, hy + 27));
    QPainterPath pennant;
    pennant.moveTo(hx + 2, hy + 3);
    pennant.quadTo(hx + 14, hy - 1, hx + 26, hy + 3);
    pennant.lineTo(hx + 12, hy + 15);
    pennant.closeSubpath();
    p.setPen(QPen(palette::grey(0), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient g(hx, hy, hx + 26, hy + 15);
    g.setColorAt(0, palette::ramp(Hue::Yellow, 12));
    g.setColorAt(1, palette::ramp(Hue::Orange, 8));
    p.setBrush(g);
    p.drawPath(pennant);
    p.end();
    palette::quantise(img);
    return img;
}

QImage gameIcon() {
    QImage img = layer(32, 32);
    QPainter p(&img);
    smooth(p);
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, palette::ramp(Hue::Indigo, 6));
    g.setColorAt(1, palette::ramp(Hue::Indigo, 2));
    p.setPen(QPen(palette::ramp(Hue::Indigo, 0), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    // The player's car racing up, a flag ahead of it.
    p.setPen(Qt::NoPen);
    p.setBrush(palette::ramp(Hue::Yellow, 11));
    p.drawPolygon(QPolygonF({QPointF(22, 4), QPointF(30, 7.5), QPointF(22, 11)}));
    p.setPen(QPen(palette::grey(28), 1.4));
    p.drawLine(QPointF(22, 4), QPointF(22, 15));
    car(p, heroLook(), QPointF(13, 19), -90, 0.62);
    p.end();
    palette::quantise(img);
    return img;
}

}  // namespace artgen
