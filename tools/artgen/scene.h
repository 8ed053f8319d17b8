#pragma once
// Pieces of the game's scenes that several pictures draw: maze cells from
// the tile set, cars placed on the picture, and the game's leaning name.

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

#include "pictures.h"

namespace artgen {

// The tile row of a maze cell written as a letter: K kerb, # wall, T trees,
// F flag, S special flag, R rock, O skid patch, anything else road.
int tileRow(char c);

// A car centred at `at`, turned by angle degrees and scaled.
void car(QPainter& p, const CarLook& look, QPointF at, double angle = 0, double scale = 1);

// A dark band that fades in and out from top to bottom, behind the name.
void nameBand(QPainter& p, const QRect& r);

// The logo's colours, yellow at top to red at bottom.
QLinearGradient logoFill(double top, double bottom);

// Text in the logo style: leaning forward about r's centre, as if moving
// fast, with a dark outline and a black drop shadow.
void leaningText(QPainter& p, const QRectF& r, const QString& text, const QFont& f,
                 const QBrush& fill, double outlineWidth, QPointF shadow);

}  // namespace artgen
