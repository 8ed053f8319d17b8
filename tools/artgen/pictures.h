#pragma once
// Every picture of the game, one drawing function each. The pictures are
// quantised to the palette before they are returned.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <vector>

#include "palette.h"

namespace artgen {

// Cars and the explosion (cars.cpp).
struct CarLook {
    Hue body;
    QColor helmet;
};
CarLook heroLook();
CarLook enemyLook(int speedClass);
// Paints one car facing right, centred on the painter's origin, 38 x 26.
void paintCar(QPainter& p, const CarLook& look);
QImage carSheet(const CarLook& look);
QImage explosionSheet();

// The track tiles (tiles.cpp).
QImage tileSet();
QImage greyTile();

// The playing screen's panels, gauges and buttons (screen.cpp).
QColor radarBackground();
QImage radarScreen();
QImage radarTile();
QImage radarDot(const QColor& colour);
QColor radarEnemyColour(int speedClass);
QImage fuelBar();
QImage fuelColumn();
QImage statusStrip();
QImage panel();
QImage buttonFace(const QString& line1, const QString& line2, Hue face);
QImage buttonPointer();

// The title picture (title.cpp).
QImage introPicture();

// The high-score window's background (highscores.cpp).
QImage highScorePicture();

// The title window, about box and winner window; the menu pointer and the
// window icon (frontdoor.cpp).
QImage titlePicture();
QImage aboutPicture();
QImage winnerPicture();
QImage menuPointer();
QImage gameIcon();

struct NamedPicture {
    QString name;
    QImage image;
};
// All pictures in the order of art::kPictures.
std::vector<NamedPicture> allPictures();

// Every picture on one sheet, enlarged, with its name, for a person to look at.
QImage contactSheet(const std::vector<NamedPicture>& pictures, int scale);

}  // namespace artgen
