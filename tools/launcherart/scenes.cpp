// The ten games' scenes on their tiles. Each scene is drawn in proportions of
// its rectangle, so the normal picture and its larger highlighted twin show
// the same scene.
#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <vector>

#include "launcher_art.h"

namespace launcherart {

namespace {

// Drawing in fractions of the scene's rectangle.
struct Scene {
    // Borrowed painter; every helper draws through it, and the pen and brush a helper sets stay on
    // it afterwards.
    QPainter& p;
    // The area that fractions 0 to 1 map onto.
    QRect r;

    // Rounds to the nearest pixel: with left 10 and width 62, x(0.5) is 10 + 31 = 41.
    int x(double f) const { return r.left() + static_cast<int>(std::lround(f * r.width())); }
    int y(double f) const { return r.top() + static_cast<int>(std::lround(f * r.height())); }
    QRect box(double fx, double fy, double fw, double fh) const {
        // The far corner is one pixel before the next fraction, so boxes that meet share no row or
        // column and leave no gap: at width 62, a box over 0 to 0.5 covers columns 0 to 30 and one
        // starting at 0.5 begins at 31.
        return QRect(QPoint(x(fx), y(fy)), QPoint(x(fx + fw) - 1, y(fy + fh) - 1));
    }
    void fill(double fx, double fy, double fw, double fh, const QColor& c) const {
        p.fillRect(box(fx, fy, fw, fh), c);
    }
    // A disc of radius fr (a fraction of the height) round a point.
    void disc(double fx, double fy, double fr, const QColor& c) const {
        // The radius follows the height only, so a disc stays round in a wide rectangle; it never
        // drops below one pixel. At height 37, fr 0.16 gives 5.92, rounded to 6.
        const int rad = std::max(1, static_cast<int>(std::lround(fr * r.height())));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPoint(x(fx), y(fy)), rad, rad);
    }
    // The two radii scale with width and height separately, so a ring is an ellipse outlined with
    // a one-pixel pen and left unfilled.
    void ring(double fx, double fy, double frx, double fry, const QColor& c) const {
        p.setPen(QPen(c, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(x(fx), y(fy)), static_cast<int>(std::lround(frx * r.width())),
                      static_cast<int>(std::lround(fry * r.height())));
    }
    void poly(std::initializer_list<std::pair<double, double>> pts, const QColor& c) const {
        QPolygon poly;
        for (auto [fx, fy] : pts) poly << QPoint(x(fx), y(fy));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(poly);
    }
    void line(double fx1, double fy1, double fx2, double fy2, const QColor& c,
              int width = 1) const {
        p.setPen(QPen(c, width));
        p.drawLine(x(fx1), y(fy1), x(fx2), y(fy2));
    }
    // Horizontal bands from one colour list, top to bottom.
    void bands(const std::vector<QColor>& colours) const {
        // Each band is 1/n tall and filled 0.01 taller, so rounding cannot leave an unfilled row
        // between bands; the next band paints over the overlap.
        const double h = 1.0 / static_cast<double>(colours.size());
        for (size_t i = 0; i < colours.size(); ++i) fill(0, h * i, 1, h + 0.01, colours[i]);
    }
    void stars(uint32_t seed, int count, double maxY, const QColor& c) const {
        for (int i = 0; i < count; ++i) {
            // Fixed-seed linear congruential steps, so a given seed always gives the same stars;
            // each star takes two steps, one for x and one for y.
            seed = seed * 1103515245u + 12345u;
            // The upper bits modulo 1000 give a fraction from 0 to 0.999.
            const double fx = ((seed >> 16) % 1000) / 1000.0;
            seed = seed * 1103515245u + 12345u;
            // The y fraction is scaled by maxY, keeping stars in the top part of the scene (the
            // upper 60 % for a maxY of 0.6).
            const double fy = ((seed >> 16) % 1000) / 1000.0 * maxY;
            p.fillRect(x(fx), y(fy), 1, 1, c);
        }
    }
};

const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kGold(255, 204, 0), kRed(204, 0, 0),
    kDarkGrey(102, 102, 102);

// Painted back to front: sky bands and stars, the moon with a smaller darker disc on it, two
// ridges, then the black castle over them.
void mondrith(const Scene& s) {
    // A castle under the moon on a mountain ridge.
    s.bands({QColor(0, 0, 51), QColor(0, 0, 102), QColor(51, 0, 102), QColor(102, 51, 153)});
    s.stars(7, 30, 0.6, kWhite);
    s.disc(0.76, 0.26, 0.16, QColor(255, 255, 204));
    s.disc(0.71, 0.22, 0.05, QColor(204, 204, 153));
    s.poly(
        {{0, 1}, {0, 0.62}, {0.22, 0.4}, {0.4, 0.6}, {0.62, 0.35}, {0.85, 0.58}, {1, 0.5}, {1, 1}},
        QColor(51, 0, 51));
    s.poly({{0, 1}, {0, 0.8}, {0.3, 0.66}, {0.55, 0.78}, {0.8, 0.68}, {1, 0.8}, {1, 1}},
           QColor(51, 51, 102));
    // Castle: keep, two towers with battlements, a lit window.
    s.fill(0.14, 0.42, 0.2, 0.3, kBlack);
    s.fill(0.1, 0.3, 0.07, 0.42, kBlack);
    s.fill(0.31, 0.3, 0.07, 0.42, kBlack);
    // Four merlons, two on top of each tower.
    for (double bx : {0.1, 0.135, 0.31, 0.345}) s.fill(bx, 0.26, 0.025, 0.05, kBlack);
    s.fill(0.22, 0.5, 0.03, 0.07, kGold);
    s.fill(0.125, 0.38, 0.02, 0.05, kGold);
}

// Hexagons are 0.2 wide and 0.26 tall; columns step 0.156 and rows 0.195, and odd rows shift half
// a column step (0.078) so rows interlock.
void hexomur(const Scene& s) {
    // A board of coloured hexagons.
    s.p.fillRect(s.r, QColor(0, 0, 51));
    const QColor colours[] = {QColor(204, 0, 0), kGold, QColor(0, 153, 0), QColor(0, 102, 204),
                              QColor(153, 51, 204)};
    const double w = 0.2, h = 0.26;
    int k = 0;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 6; ++col) {
            const double cx = col * w * 0.78 + (row % 2) * w * 0.39 + 0.02;
            const double cy = row * h * 0.75 + 0.02;
            // k counts every hexagon from 0, so the colour cycles through the five: k 0 on row 0
            // gives index 0 (red), k 1 gives 7 % 5 = 2 (green).
            const QColor c = colours[(k++ * 7 + row) % 5];
            // A darker full hexagon first, then an inset one in the plain colour over it, leaving
            // a dark rim.
            s.poly({{cx + w * 0.25, cy},
                    {cx + w * 0.75, cy},
                    {cx + w, cy + h * 0.5},
                    {cx + w * 0.75, cy + h},
                    {cx + w * 0.25, cy + h},
                    {cx, cy + h * 0.5}},
                   c.darker(160));
            s.poly({{cx + w * 0.3, cy + h * 0.1},
                    {cx + w * 0.7, cy + h * 0.1},
                    {cx + w * 0.9, cy + h * 0.5},
                    {cx + w * 0.7, cy + h * 0.9},
                    {cx + w * 0.3, cy + h * 0.9},
                    {cx + w * 0.1, cy + h * 0.5}},
                   c);
        }
    }
}

// Three orbit rings centred on the sun, the sun as an orange disc with a smaller yellow one, then
// three planets.
void orvendi(const Scene& s) {
    // A sun with planets on their orbits.
    s.p.fillRect(s.r, kBlack);
    s.stars(11, 40, 1.0, QColor(153, 153, 204));
    s.ring(0.5, 0.5, 0.22, 0.16, kDarkGrey);
    s.ring(0.5, 0.5, 0.36, 0.27, kDarkGrey);
    s.ring(0.5, 0.5, 0.48, 0.4, kDarkGrey);
    s.disc(0.5, 0.5, 0.12, QColor(255, 153, 0));
    s.disc(0.48, 0.48, 0.07, QColor(255, 255, 102));
    s.disc(0.72, 0.5, 0.05, QColor(51, 102, 255));
    s.disc(0.2, 0.34, 0.07, QColor(204, 51, 0));
    s.disc(0.62, 0.12, 0.045, QColor(102, 204, 102));
    // A ring flattened to 0.025 of the height round the last planet.
    s.ring(0.62, 0.12, 0.09, 0.025, QColor(204, 204, 153));
}

// Storm sky, three cloud discs and a lightning bolt, then ground, then the tower, so the tower
// covers the ground strip at its foot.
void tormuth(const Scene& s) {
    // A stone tower in a storm, lit by lightning.
    s.bands({QColor(51, 51, 51), QColor(51, 51, 102), QColor(102, 102, 102), QColor(51, 51, 102)});
    s.disc(0.25, 0.12, 0.16, QColor(51, 51, 51));
    s.disc(0.5, 0.1, 0.18, QColor(102, 102, 102));
    s.disc(0.8, 0.14, 0.15, QColor(51, 51, 51));
    s.poly(
        {{0.8, 0.2}, {0.72, 0.45}, {0.8, 0.45}, {0.7, 0.75}, {0.9, 0.4}, {0.82, 0.4}, {0.9, 0.2}},
        QColor(255, 255, 102));
    s.fill(0, 0.88, 1, 0.12, QColor(51, 51, 0));
    s.fill(0.32, 0.28, 0.26, 0.62, QColor(153, 153, 153));
    // A lighter strip down the left of the tower.
    s.fill(0.32, 0.28, 0.05, 0.62, QColor(204, 204, 204));
    for (int i = 0; i < 8; ++i) s.line(0.32, 0.32 + i * 0.07, 0.58, 0.32 + i * 0.07, kDarkGrey);
    for (double bx : {0.3, 0.38, 0.46, 0.54}) s.fill(bx, 0.2, 0.06, 0.09, QColor(153, 153, 153));
    s.fill(0.42, 0.42, 0.06, 0.12, kGold);
    // Door with a pointed top, last so it covers the tower's stones.
    s.poly({{0.4, 0.9}, {0.4, 0.78}, {0.45, 0.73}, {0.5, 0.78}, {0.5, 0.9}}, QColor(51, 0, 0));
}

void zampo(const Scene& s) {
    // A round hero jumping between floating platforms for coins.
    s.bands({QColor(102, 204, 255), QColor(153, 204, 255), QColor(204, 255, 255)});
    s.disc(0.2, 0.2, 0.08, kWhite);
    s.disc(0.28, 0.2, 0.1, kWhite);
    s.poly({{0, 1}, {0, 0.75}, {0.3, 0.62}, {0.6, 0.78}, {1, 0.66}, {1, 1}}, QColor(0, 153, 0));
    // A platform is a brown block 0.09 tall with a green top 0.03 tall painted over it.
    auto platform = [&](double fx, double fy, double fw) {
        s.fill(fx, fy, fw, 0.09, QColor(153, 102, 51));
        s.fill(fx, fy, fw, 0.03, QColor(51, 204, 51));
    };
    platform(0.05, 0.55, 0.3);
    platform(0.45, 0.38, 0.28);
    platform(0.7, 0.7, 0.26);
    for (double cx : {0.52, 0.6, 0.68}) s.disc(cx, 0.28, 0.035, kGold);
    // The hero is drawn after the platforms so it stays in front of them; eye white then pupil.
    s.disc(0.3, 0.35, 0.11, QColor(255, 102, 0));
    s.disc(0.33, 0.31, 0.035, kWhite);
    s.disc(0.34, 0.31, 0.015, kBlack);
    s.line(0.16, 0.5, 0.22, 0.44, kWhite);
    s.line(0.12, 0.46, 0.18, 0.4, kWhite);
}

// Water bands, sand, weeds, three small fish, then the magnifier drawn over them.
void feskarn(const Scene& s) {
    // Fish under water, one of them seen through a magnifying glass.
    s.bands({QColor(0, 102, 204), QColor(0, 102, 153), QColor(0, 51, 153), QColor(0, 51, 102)});
    s.fill(0, 0.9, 1, 0.1, QColor(204, 153, 51));
    for (double wx : {0.08, 0.16, 0.88}) {
        s.poly({{wx, 0.92}, {wx + 0.03, 0.6}, {wx + 0.06, 0.92}}, QColor(0, 153, 51));
        s.poly({{wx + 0.02, 0.92}, {wx + 0.06, 0.45}, {wx + 0.07, 0.92}}, QColor(51, 204, 51));
    }
    // Tail triangle first, then the body disc over its base, then the eye.
    auto fish = [&](double fx, double fy, double size, const QColor& c) {
        s.poly({{fx - size * 0.5, fy},
                {fx - size * 0.9, fy - size * 0.4},
                {fx - size * 0.9, fy + size * 0.4}},
               c.darker(130));
        s.disc(fx, fy, size * 0.3, c);
        s.disc(fx + size * 0.25, fy - size * 0.08, size * 0.05, kBlack);
    };
    fish(0.35, 0.3, 0.22, QColor(255, 153, 0));
    fish(0.75, 0.75, 0.16, QColor(255, 204, 0));
    fish(0.28, 0.7, 0.14, QColor(255, 102, 102));
    // The glass: a large fish inside a ring, with a handle.
    s.disc(0.65, 0.38, 0.27, QColor(51, 153, 204));
    fish(0.68, 0.38, 0.36, QColor(255, 153, 0));
    s.p.setPen(QPen(QColor(204, 204, 204), 3));
    s.p.setBrush(Qt::NoBrush);
    // Same radius as the lens disc above (0.27 of the height), so the grey rim sits on the lens
    // edge.
    const int rad = static_cast<int>(std::lround(0.27 * s.r.height()));
    s.p.drawEllipse(QPoint(s.x(0.65), s.y(0.38)), rad, rad);
    // Handle four pixels wide.
    s.line(0.76, 0.64, 0.86, 0.86, QColor(153, 102, 51), 4);
    for (double by : {0.15, 0.25}) s.disc(0.12, by, 0.025, QColor(153, 204, 255));
}

// The maze is 7 rows of 9 characters; '#' cells are hedges, every other cell is road, and 'F'
// cells also get a flag.
void vindrel(const Scene& s) {
    // The racing game seen from above: hedged maze, flags, the player's blue
    // car and a red car on its trail.
    static const char* const kMaze[] = {
        "#########", "#...F#..#", "#.##...##", "#..F.#.F#", "##.#....#", "#.....#.#", "#########",
    };
    const int rows = 7, cols = 9;
    const double cw = 1.0 / cols, ch = 1.0 / rows;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const char c = kMaze[row][col];
            const double fx = col * cw, fy = row * ch;
            if (c == '#') {
                s.fill(fx, fy, cw, ch, QColor(0, 102, 0));
                // Lighter top 35 % of a hedge cell.
                s.fill(fx, fy, cw, ch * 0.35, QColor(51, 153, 51));
            } else {
                s.fill(fx, fy, cw, ch, QColor(153, 153, 153));
                s.fill(fx + cw * 0.45, fy + ch * 0.45, cw * 0.1, ch * 0.1, QColor(204, 204, 204));
            }
            // The flag is painted after the road fill of the same cell, so it shows on top.
            if (c == 'F') {
                s.line(fx + cw * 0.35, fy + ch * 0.15, fx + cw * 0.35, fy + ch * 0.85, kBlack);
                s.poly({{fx + cw * 0.37, fy + ch * 0.15},
                        {fx + cw * 0.8, fy + ch * 0.3},
                        {fx + cw * 0.37, fy + ch * 0.5}},
                       kGold);
            }
        }
    }
    // Wheels first, then the body over them so only their outer edges show, then a windscreen.
    auto car = [&](int col, int row, const QColor& body) {
        const double fx = col * cw, fy = row * ch;
        s.fill(fx + cw * 0.12, fy + ch * 0.1, cw * 0.14, ch * 0.25, kBlack);  // wheels
        s.fill(fx + cw * 0.74, fy + ch * 0.1, cw * 0.14, ch * 0.25, kBlack);
        s.fill(fx + cw * 0.12, fy + ch * 0.65, cw * 0.14, ch * 0.25, kBlack);
        s.fill(fx + cw * 0.74, fy + ch * 0.65, cw * 0.14, ch * 0.25, kBlack);
        s.fill(fx + cw * 0.22, fy + ch * 0.05, cw * 0.56, ch * 0.9, body);
        s.fill(fx + cw * 0.3, fy + ch * 0.2, cw * 0.4, ch * 0.2, QColor(153, 204, 255));
    };
    // Each car sits on a road cell of the maze: row 4 column 2, row 5 column 1, row 2 column 6.
    car(2, 4, QColor(0, 51, 255));
    car(1, 5, kRed);
    car(6, 2, kRed);
}

// Side rails, three lane markers, three bumpers, two flippers mirrored about the middle, then the
// ball with a highlight.
void plindor(const Scene& s) {
    // A pinball table: bumpers, lanes, flippers and the ball.
    s.p.fillRect(s.r, QColor(51, 0, 102));
    s.fill(0, 0, 0.05, 1, QColor(153, 153, 204));
    s.fill(0.95, 0, 0.05, 1, QColor(153, 153, 204));
    for (double lx : {0.3, 0.45, 0.6}) s.fill(lx, 0.05, 0.02, 0.2, kGold);
    // A bumper is three stacked discs: white rim, coloured face, white centre.
    auto bumper = [&](double fx, double fy, const QColor& c) {
        s.disc(fx, fy, 0.13, kWhite);
        s.disc(fx, fy, 0.1, c);
        s.disc(fx, fy, 0.04, kWhite);
    };
    bumper(0.3, 0.42, kRed);
    bumper(0.68, 0.38, QColor(0, 153, 255));
    bumper(0.5, 0.62, kGold);
    s.poly({{0.05, 0.78}, {0.42, 0.94}, {0.4, 0.98}, {0.05, 0.86}}, kWhite);
    s.poly({{0.95, 0.78}, {0.58, 0.94}, {0.6, 0.98}, {0.95, 0.86}}, kWhite);
    s.disc(0.78, 0.7, 0.05, QColor(204, 204, 204));
    s.disc(0.77, 0.69, 0.015, kWhite);
}

void wuldane(const Scene& s) {
    // A path into a sunny pine forest.
    s.bands({QColor(51, 153, 255), QColor(102, 204, 255), QColor(153, 204, 255)});
    s.disc(0.85, 0.15, 0.1, QColor(255, 255, 102));
    s.fill(0, 0.55, 1, 0.45, QColor(51, 153, 0));
    s.poly({{0.42, 0.55}, {0.5, 0.55}, {0.75, 1}, {0.25, 1}}, QColor(204, 153, 102));
    // The trunk fills the lowest 15 % of the tree's height; the crown spans from the tip down to
    // that point and is 0.3 of the height wide on each side, measured in width fractions.
    auto pine = [&](double fx, double base, double height, const QColor& c) {
        s.fill(fx - 0.015, base - height * 0.15, 0.03, height * 0.15, QColor(102, 51, 0));
        s.poly({{fx, base - height},
                {fx + height * 0.3, base - height * 0.15},
                {fx - height * 0.3, base - height * 0.15}},
               c);
    };
    // The far row stands on 0.6; the two taller trees and the darkest one are drawn after it, so
    // they stand in front.
    for (double fx : {0.08, 0.3, 0.62, 0.9}) pine(fx, 0.6, 0.3, QColor(0, 102, 51));
    for (double fx : {0.16, 0.85}) pine(fx, 0.95, 0.6, QColor(0, 102, 0));
    pine(0.05, 1.0, 0.5, QColor(0, 51, 0));
}

void kelvaro(const Scene& s) {
    // Three cards fanned on green felt, with chips.
    s.p.fillRect(s.r, QColor(0, 102, 51));
    s.ring(0.5, 0.5, 0.46, 0.44, QColor(0, 153, 51));
    auto card = [&](double angle, const QColor& suit, bool diamond) {
        // Each card is drawn about a pivot at the bottom middle and rotated in degrees; restore
        // undoes the transform, pen and brush.
        s.p.save();
        s.p.translate(s.x(0.5), s.y(0.95));
        s.p.rotate(angle);
        // Card size follows the height only, so cards keep their shape whatever the tile's width.
        const int w = static_cast<int>(std::lround(0.42 * s.r.height()));
        const int h = static_cast<int>(std::lround(0.6 * s.r.height()));
        s.p.setPen(QPen(kBlack, 1));
        s.p.setBrush(kWhite);
        // The card stands above the pivot with a four-pixel gap.
        s.p.drawRect(-w / 2, -h - 4, w, h);
        s.p.setPen(Qt::NoPen);
        s.p.setBrush(suit);
        const int cy = -h / 2 - 4, m = w / 4;
        // A diamond has four points m from the centre; otherwise two discs over a downward
        // triangle make two lobes and a point.
        if (diamond) {
            s.p.drawPolygon(
                QPolygon({QPoint(0, cy - m), QPoint(m, cy), QPoint(0, cy + m), QPoint(-m, cy)}));
        } else {
            s.p.drawEllipse(QPoint(-m / 2, cy - m / 3), m / 2 + 1, m / 2 + 1);
            s.p.drawEllipse(QPoint(m / 2, cy - m / 3), m / 2 + 1, m / 2 + 1);
            s.p.drawPolygon(
                QPolygon({QPoint(-m, cy - m / 4), QPoint(m, cy - m / 4), QPoint(0, cy + m)}));
        }
        s.p.restore();
    };
    // Drawn left to right, so each card overlaps the one before.
    card(-24, kBlack, false);
    card(0, kRed, true);
    card(24, kRed, false);
    for (double cx : {0.12, 0.88}) {
        s.disc(cx, 0.78, 0.08, kWhite);
        // The left chip is red, the right one blue.
        s.disc(cx, 0.78, 0.06, cx < 0.5 ? kRed : QColor(0, 51, 204));
    }
}

}  // namespace

void paintScene(QPainter& p, int tile, const QRect& area) {
    // The helpers leave their pen and brush on the painter when the scene is done.
    const Scene s{p, area};
    switch (tile) {
        case 0:
            return mondrith(s);
        case 1:
            return hexomur(s);
        case 2:
            return orvendi(s);
        case 3:
            return tormuth(s);
        case 4:
            return zampo(s);
        case 5:
            return feskarn(s);
        case 6:
            return vindrel(s);
        case 7:
            return plindor(s);
        case 8:
            return wuldane(s);
        case 9:
            return kelvaro(s);
        // Any tile outside 0 to 9 gets a plain black area.
        default:
            p.fillRect(area, Qt::black);
    }
}

}  // namespace launcherart
