#pragma once
// A 5 x 7 block-letter font drawn pixel by pixel, so the lettering of the
// launcher's pictures is the same on every machine, whatever fonts it has.
// Capital letters and the space only.

#include <QColor>
#include <QPainter>
#include <QString>

namespace launcherart {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Width in pixels of a text at a scale: glyphs one pixel (times the scale)
// apart, no gap after the last.
int pixelTextWidth(const QString& text, int scale);

// Draws the text with its top-left corner at x, y.
void drawPixelText(QPainter& p, int x, int y, const QString& text, int scale, const QColor& colour);

// Draws the text centred in a rectangle, with a shadow a pixel or two
// down and to the right.
void drawPixelTextCentred(QPainter& p, const QRect& box, const QString& text, int scale,
                          const QColor& colour, const QColor& shadow);

}  // namespace launcherart
