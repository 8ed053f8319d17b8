#pragma once
// Drawing helpers shared by the pictures: canvases, fonts, bevels, outlined
// text and a fixed-seed random source, so every picture is reproducible.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdint>

#include "palette.h"

namespace artgen {

// An opaque canvas filled with one colour.
QImage canvas(int width, int height, const QColor& fill);
// A transparent layer for shapes that are cut out later (sprites, pointer).
QImage layer(int width, int height);

// A painter with anti-aliasing on; its output is quantised afterwards.
void smooth(QPainter& p);

enum class Face { Sans, SansBold, NarrowBold, DejaVuBold, Heavy };
// A font by pixel size, loaded from the Debian font files so the pictures do
// not depend on what the font matcher prefers.
QFont font(Face face, int pixelSize);

// A raised (or, with sunken, a pressed-in) frame of the given width inside r.
void bevel(QPainter& p, const QRect& r, const QColor& light, const QColor& dark, int width);
// A dark inset box: a sunken frame around a flat fill.
void insetBox(QPainter& p, const QRect& r, const QColor& fill);

// Text centred in r, filled with fill, with an outline of outlineWidth pixels
// (0 for none) and an optional drop shadow offset.
void outlinedText(QPainter& p, const QRectF& r, const QString& text, const QFont& f,
                  const QBrush& fill, const QColor& outline, double outlineWidth,
                  QPointF shadow = {}, const QColor& shadowColour = {});

// A small linear congruential generator with a fixed seed: the same numbers
// on every machine and every run.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed) {}
    uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // A whole number in [lo, hi].
    int range(int lo, int hi) { return lo + static_cast<int>(next() % uint32_t(hi - lo + 1)); }

private:
    uint32_t state_;
};

}  // namespace artgen
