/*
 * Builds the two fixed palettes and maps full-colour pictures onto one of them. The 256-entry list
 * is built once, on the first call, by a static local: the 216 cube colours, the 20 night blues,
 * then the 20 greys. toPalette converts the picture to RGB32, picks for each pixel the entry at
 * the least squared RGB distance, and keeps each colour's answer in a hash, so each distinct
 * colour is searched only once.
 */
#include "palette.h"

#include <QHash>

namespace launcherart {

// Worked values: k = 0 gives (4, 4, 24) and k = 19 gives (61, 42, 138); k itself is not
// range-checked.
QRgb nightBlue(int k) {
    // From almost black to a dusky violet-blue.
    return qRgb(4 + k * 3, 4 + k * 2, 24 + k * 6);
}

const QList<QRgb>& palette256() {
    static const QList<QRgb> pal = [] {
        QList<QRgb> p;
        // Entry index is r * 36 + g * 6 + b, so (0, 51, 255) with r 0, g 1, b 5 is entry 11.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) p.append(qRgb(r * 51, g * 51, b * 51));
        // The night blues take entries 216 to 235.
        for (int k = 0; k < 20; ++k) p.append(nightBlue(k));
        for (int k = 0; k < 20; ++k) {
            // Greys run from 10 to 238 in steps of 12 and fill entries 236 to 255, so every index
            // fits in the uchar of an 8-bit image.
            const int v = 10 + k * 12;
            p.append(qRgb(v, v, v));
        }
        return p;
    }();
    return pal;
}

const QList<QRgb>& palette16() {
    static const QList<QRgb> pal = {
        qRgb(0, 0, 0),     qRgb(0, 0, 170),    qRgb(0, 170, 0),    qRgb(0, 170, 170),
        qRgb(170, 0, 0),   qRgb(170, 0, 170),  qRgb(170, 85, 0),   qRgb(170, 170, 170),
        qRgb(85, 85, 85),  qRgb(85, 85, 255),  qRgb(85, 255, 85),  qRgb(85, 255, 255),
        qRgb(255, 85, 85), qRgb(255, 85, 255), qRgb(255, 255, 85), qRgb(255, 255, 255),
    };
    return pal;
}

QImage toPalette(const QImage& picture, const QList<QRgb>& palette) {
    const QImage src = picture.convertToFormat(QImage::Format_RGB32);
    QImage out(src.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    QHash<QRgb, uchar> nearest;
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            // The alpha byte is forced to 0xFF so the cache key depends only on the colour.
            const QRgb c = in[x] | 0xFF000000u;
            auto it = nearest.constFind(c);
            if (it == nearest.constEnd()) {
                int best = 0;
                long bestDistance = -1;
                for (int i = 0; i < palette.size(); ++i) {
                    const long dr = qRed(c) - qRed(palette[i]);
                    const long dg = qGreen(c) - qGreen(palette[i]);
                    const long db = qBlue(c) - qBlue(palette[i]);
                    const long d = dr * dr + dg * dg + db * db;
                    // The strict less-than keeps the first entry found, so equally near entries
                    // resolve to the lower index.
                    if (bestDistance < 0 || d < bestDistance) {
                        best = i;
                        bestDistance = d;
                    }
                }
                it = nearest.insert(c, static_cast<uchar>(best));
            }
            line[x] = *it;
        }
    }
    return out;
}

}  // namespace launcherart
