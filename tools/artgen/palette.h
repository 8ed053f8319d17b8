#pragma once
// The one palette every picture of the game is drawn in: 256 colours, made of
// 32 greys and 14 ramps of 16 shades each (11 bright hues, 3 muted earth and
// stone tones). Pictures are painted with these colours and anti-aliased
// freely; `quantise` then moves every pixel to its nearest palette colour.

#include <QColor>
#include <QImage>
#include <array>

namespace artgen {

enum class Hue {
    Red,
    Orange,
    Yellow,
    Lime,
    Green,
    Teal,
    Cyan,
    Blue,
    Indigo,
    Purple,
    Magenta,
    Brown,
    Slate,
    Moss,
};
inline constexpr int kHueCount = 14;
inline constexpr int kShades = 16;  // shade 0 is nearly black, 15 nearly white
inline constexpr int kGreys = 32;   // grey 0 is pure black, 31 pure white

namespace palette {

// All 256 colours, opaque: the greys first, then the ramps hue by hue.
const std::array<QRgb, 256>& colours();

// A palette colour: shade 0..15 of a ramp, or grey 0..31.
QColor ramp(Hue hue, int shade);
QColor grey(int level);

bool contains(QRgb rgb);

// The palette colour nearest to rgb (alpha ignored). With allowBlack false,
// pure black is never chosen (sprites keep black for "nothing here").
QRgb nearest(QRgb rgb, bool allowBlack = true);

// Moves every pixel of image to its nearest palette colour. Pixels whose
// alpha is below 128 become fully transparent; the others fully opaque.
void quantise(QImage& image, bool allowBlack = true);

}  // namespace palette
}  // namespace artgen
