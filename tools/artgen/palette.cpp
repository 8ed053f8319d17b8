/*
 * Builds the 256-colour palette and maps arbitrary colours onto it. build fills the table once,
 * greys first and then each ramp's shades from an HSL formula; ramp and grey index that table,
 * nearest searches it by weighted distance and memoises each answer, and quantise runs nearest
 * over every pixel of an image.
 */
#include "palette.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace artgen::palette {
namespace {

struct RampShape {
    double hueDegrees;
    double saturation;
};

// Bright hues for cars, flags and effects; muted ramps for dirt, stone, grass.
constexpr std::array<RampShape, kHueCount> kRamps{{
    {0, 0.85},
    {28, 0.95},
    {52, 1.0},
    {85, 0.80},
    {128, 0.70},
    {168, 0.70},
    {190, 0.85},
    {218, 0.85},
    {245, 0.70},
    {275, 0.70},
    {318, 0.80},
    {26, 0.42},
    {215, 0.22},
    {95, 0.32},
}};

int channel(double v) {
    return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255);
}

// HSL to RGB, written out so the palette never depends on a library's rounding.
QRgb hsl(double hueDegrees, double s, double l) {
    // c is the chroma, h the 60-degree sector and x the middle channel, before m lifts all three;
    // e.g. hue 218 gives h 3.63, the sector where g = x and b = c.
    const double c = (1.0 - std::fabs(2.0 * l - 1.0)) * s;
    const double h = hueDegrees / 60.0;
    const double x = c * (1.0 - std::fabs(std::fmod(h, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    if (h < 1) {
        r = c, g = x;
    } else if (h < 2) {
        r = x, g = c;
    } else if (h < 3) {
        g = c, b = x;
    } else if (h < 4) {
        g = x, b = c;
    } else if (h < 5) {
        r = x, b = c;
    } else {
        r = c, b = x;
    }
    const double m = l - c / 2.0;
    return qRgb(channel(r + m), channel(g + m), channel(b + m));
}

std::array<QRgb, 256> build() {
    std::array<QRgb, 256> p{};
    for (int i = 0; i < kGreys; ++i) {
        // Rounded division spreads 32 greys over 0..255: i 0 gives 0, i 1 gives 8, i 31 gives 255.
        const int v = (i * 255 + 15) / 31;
        p[i] = qRgb(v, v, v);
    }
    for (int h = 0; h < kHueCount; ++h) {
        for (int s = 0; s < kShades; ++s) {
            // Lightness runs from 0.05 at shade 0 to 0.95 at shade 15; 32 greys plus 14 x 16 ramp
            // shades fill all 256 slots.
            const double l = 0.05 + 0.06 * s;
            p[kGreys + h * kShades + s] = hsl(kRamps[h].hueDegrees, kRamps[h].saturation, l);
        }
    }
    return p;
}

// Squared distance weighted for the eye ("red mean" approximation).
long distance(QRgb a, QRgb b) {
    const long rm = (qRed(a) + qRed(b)) / 2;
    const long dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return ((512 + rm) * dr * dr >> 8) + 4 * dg * dg + ((767 - rm) * db * db >> 8);
}

}  // namespace

const std::array<QRgb, 256>& colours() {
    static const std::array<QRgb, 256> p = build();
    return p;
}

QColor ramp(Hue hue, int shade) {
    shade = std::clamp(shade, 0, kShades - 1);
    return QColor::fromRgb(colours()[kGreys + static_cast<int>(hue) * kShades + shade]);
}

QColor grey(int level) {
    return QColor::fromRgb(colours()[std::clamp(level, 0, kGreys - 1)]);
}

bool contains(QRgb rgb) {
    rgb |= 0xFF000000u;
    for (QRgb c : colours())
        if (c == rgb) return true;
    return false;
}

QRgb nearest(QRgb rgb, bool allowBlack) {
    static std::unordered_map<QRgb, QRgb> cache[2];
    // Alpha is forced to opaque so keys and comparisons match the opaque palette entries; each
    // allowBlack value has its own cache because the answers differ.
    rgb |= 0xFF000000u;
    auto& memo = cache[allowBlack ? 1 : 0];
    if (auto it = memo.find(rgb); it != memo.end()) return it->second;
    QRgb best = 0;
    long bestDistance = -1;
    for (QRgb c : colours()) {
        // Pure black is skipped, so grey 0 can never win.
        if (!allowBlack && c == 0xFF000000u) continue;
        const long d = distance(rgb, c);
        // Strict less keeps the first of equally near colours, in table order.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    memo.emplace(rgb, best);
    return best;
}

void quantise(QImage& image, bool allowBlack) {
    const bool alpha = image.hasAlphaChannel();
    // Straight rather than premultiplied ARGB keeps the colour channels unscaled by alpha, so
    // nearest sees the real colour.
    image = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (alpha && qAlpha(p) < 128) {
                line[x] = 0;
            } else {
                line[x] = nearest(p, allowBlack);
            }
        }
    }
}

}  // namespace artgen::palette
