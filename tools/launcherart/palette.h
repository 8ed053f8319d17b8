#pragma once
// The launcher's 256-colour palette and the 16 colours of its window icon.
// Pictures are painted in full colour and then mapped, pixel by pixel, to the
// nearest palette entry, so every picture shares one palette as the old
// 256-colour screens required.

#include <QImage>
#include <QList>
#include <QRgb>

namespace launcherart {

// 216 colours of a 6 x 6 x 6 cube (levels 0, 51, ..., 255), then 20 night
// blues for the background's sky, then 20 greys.
const QList<QRgb>& palette256();
// The standard 16 colours of a VGA screen.
const QList<QRgb>& palette16();

// Entry k of the night-blue ramp (0 darkest to 19 lightest).
QRgb nightBlue(int k);

// Maps an opaque picture to the nearest colours of the palette (ties to the
// lower index).
QImage toPalette(const QImage& picture, const QList<QRgb>& palette);

}  // namespace launcherart
