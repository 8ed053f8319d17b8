#pragma once
// The launcher's pictures, drawn in code: the 640 x 480 background, the two
// 62 x 37 button faces, the twenty tile pictures (a normal picture and its
// larger, highlighted twin for each of the ten games), the 32 x 32 window icon
// and the 32 x 32 pointer. Every picture is painted without anti-aliasing and
// mapped to one palette, so each build gives the same pixels.

#include <QImage>
#include <QSize>
#include <QString>

namespace launcherart {

// Size of a picture that fills an image of the given twips exactly.
QSize pixelsOf(int widthTwips, int heightTwips);

QImage background();                     // 640 x 480, 256 colours
QImage buttonFace(const QString& word);  // 62 x 37, 256 colours ("HELP", "EXIT")
// Tile `tile` (0 to 9 in the tile table's order) at the given size.
QImage tilePicture(int tile, QSize size, bool highlighted);
QImage windowIcon();  // 32 x 32, 16 colours
QImage pointer();     // 32 x 32: black, white and transparent only

// The pointer's hot spot: the tip of the pointing finger.
constexpr int kPointerHotX = 6;
constexpr int kPointerHotY = 0;

// The scene of one game, painted into a rectangle of the picture.
void paintScene(QPainter& p, int tile, const QRect& area);

// Writes every picture as PNG into a folder, named as the launcher loads them
// ("background.png", "imgHelp.png", "imgVindrel1.png", ...); false on failure.
bool writeLauncherArt(const QString& folder);

}  // namespace launcherart
