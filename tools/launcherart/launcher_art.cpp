#include "launcher_art.h"

#include <QPainter>

#include "launcher/tile_table.h"
#include "palette.h"
#include "pixel_font.h"

namespace launcherart {

namespace {

constexpr int kTwipsPerPixel = 15;

const QColor kGold(255, 204, 0);
const QColor kOrange(255, 153, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kNavy(0, 0, 102);
const QColor kLightBlue(102, 204, 255);

QImage canvas(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(kBlack);
    return img;
}

// A raised bevel of `depth` pixels: light on the top and left edges, dark on
// the bottom and right.
void bevel(QPainter& p, const QRect& r, int depth, const QColor& light, const QColor& dark) {
    for (int i = 0; i < depth; ++i) {
        const QRect e = r.adjusted(i, i, -i, -i);
        p.fillRect(e.left(), e.top(), e.width(), 1, light);
        p.fillRect(e.left(), e.top(), 1, e.height(), light);
        p.fillRect(e.left(), e.bottom(), e.width(), 1, dark);
        p.fillRect(e.right(), e.top(), 1, e.height(), dark);
    }
}

// A tiny random sequence of our own, so the stars fall in the same places on
// every build.
struct Scatter {
    uint32_t state;
    int next(int range) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(range));
    }
};

}  // namespace

QSize pixelsOf(int widthTwips, int heightTwips) {
    return {widthTwips / kTwipsPerPixel, heightTwips / kTwipsPerPixel};
}

QImage background() {
    QImage img = canvas({640, 480});
    QPainter p(&img);
    // Night sky in bands of the blue ramp, darkest at the top.
    for (int band = 0; band < 20; ++band)
        p.fillRect(0, band * 24, 640, 24, QColor(nightBlue(band < 12 ? band : 23 - band)));
    Scatter stars{0xB41A7E};
    for (int i = 0; i < 140; ++i) {
        const int x = stars.next(640), y = stars.next(480);
        const int kind = stars.next(10);
        const QColor c = kind < 6 ? QColor(153, 153, 204) : kind < 9 ? kWhite : kGold;
        p.fillRect(x, y, 1, 1, c);
        if (kind == 9) {  // a few twinkle as small crosses
            p.fillRect(x - 1, y, 3, 1, c);
            p.fillRect(x, y - 1, 1, 3, c);
        }
    }
    // The title between the two buttons, with a gold rule beneath.
    drawPixelTextCentred(p, QRect(80, 6, 480, 44), QStringLiteral("BRIMVALE"), 5, kGold,
                         QColor(153, 51, 0));
    drawPixelTextCentred(p, QRect(80, 56, 480, 20), QStringLiteral("CHOOSE A GAME"), 2, kLightBlue,
                         kNavy);
    p.fillRect(40, 84, 560, 1, kOrange);
    p.fillRect(60, 86, 520, 1, QColor(153, 102, 0));
    // A frame round the whole picture.
    bevel(p, QRect(0, 0, 640, 480), 2, QColor(102, 102, 153), QColor(0, 0, 51));
    p.end();
    return toPalette(img, palette256());
}

QImage buttonFace(const QString& word) {
    QImage img = canvas({62, 37});
    QPainter p(&img);
    const bool exit = word == QStringLiteral("EXIT");
    const QColor face = exit ? QColor(153, 0, 0) : QColor(0, 102, 153);
    const QColor light = exit ? QColor(255, 102, 102) : QColor(102, 204, 255);
    const QColor dark = exit ? QColor(51, 0, 0) : QColor(0, 51, 102);
    p.fillRect(QRect(1, 1, 60, 35), face);
    bevel(p, QRect(1, 1, 60, 35), 3, light, dark);
    drawPixelTextCentred(p, QRect(1, 1, 60, 35), word, 2, kWhite, dark);
    p.end();
    return toPalette(img, palette256());
}

QImage tilePicture(int tile, QSize size, bool highlighted) {
    QImage img = canvas(size);
    QPainter p(&img);
    const int border = highlighted ? 4 : 3;
    const int band = highlighted ? 20 : 18;
    const QRect all(0, 0, size.width(), size.height());
    const QRect inner = all.adjusted(border, border, -border, -border);
    // The title band runs along the top: the window's client area ends above
    // the bottom edge of the last row of tiles, and the names stay readable.
    const QRect title(inner.left(), inner.top(), inner.width(), band);
    const QRect scene(inner.left(), title.bottom() + 1, inner.width(), inner.height() - band);

    p.setClipRect(scene);
    paintScene(p, tile, scene);
    p.setClipping(false);

    // The title band and the frame: grey and quiet for a normal tile, gold
    // and bright for the highlighted one.
    p.fillRect(title, highlighted ? QColor(0, 51, 153) : kNavy);
    p.fillRect(title.left(), title.bottom(), title.width(), 1,
               highlighted ? kGold : QColor(102, 102, 153));
    const QString word = QString::fromLatin1(launcher::kTiles[static_cast<size_t>(tile)].word);
    drawPixelTextCentred(p, title.adjusted(0, 0, 0, -1), word.toUpper(), 2,
                         highlighted ? kWhite : kGold, highlighted ? QColor(0, 0, 51) : kBlack);
    if (highlighted) {
        bevel(p, all, 1, kWhite, kWhite);
        bevel(p, all.adjusted(1, 1, -1, -1), 2, kGold, kOrange);
        bevel(p, all.adjusted(3, 3, -3, -3), 1, QColor(153, 102, 0), QColor(255, 255, 153));
    } else {
        bevel(p, all, 1, kBlack, kBlack);
        bevel(p, all.adjusted(1, 1, -1, -1), 2, QColor(204, 204, 204), QColor(102, 102, 102));
    }
    p.end();
    return toPalette(img, palette256());
}

QImage windowIcon() {
    QImage img = canvas({32, 32});
    QPainter p(&img);
    p.fillRect(QRect(1, 1, 30, 30), QColor(0, 0, 170));
    bevel(p, QRect(1, 1, 30, 30), 2, QColor(255, 255, 85), QColor(170, 85, 0));
    // Four little tiles behind the letter, like the launcher's window.
    p.fillRect(QRect(5, 5, 5, 5), QColor(255, 85, 85));
    p.fillRect(QRect(22, 5, 5, 5), QColor(85, 255, 85));
    p.fillRect(QRect(5, 22, 5, 5), QColor(85, 255, 255));
    p.fillRect(QRect(22, 22, 5, 5), QColor(255, 85, 255));
    drawPixelText(p, 10, 6, QStringLiteral("B"), 3, QColor(0, 0, 0));
    drawPixelText(p, 9, 5, QStringLiteral("B"), 3, QColor(255, 255, 255));
    p.end();
    return toPalette(img, palette16());
}

QImage pointer() {
    // A pointing hand; 'X' outline, '.' fill, the fingertip at the hot spot.
    static const char* const kRows[] = {
        "      XX",          "     X..X",         "     X..X",         "     X..X",
        "     X..X",         "     X..XXX",       "     X..X..XXX",    "     X..X..X..XX",
        " XX  X..X..X..X.X", "X..X X..........X", "X...XX..........X", " X...X..........X",
        "  X.............X", "  X.............X", "   X...........X",  "   X...........X",
        "    X.........X",   "    X.........X",   "     XXXXXXXXXX",
    };
    QImage img(32, 32, QImage::Format_Indexed8);
    img.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    img.fill(0);
    int y = 0;
    for (const char* row : kRows) {
        for (int x = 0; row[x] != '\0'; ++x) {
            if (row[x] == 'X') img.setPixel(x, y, 1);
            if (row[x] == '.') img.setPixel(x, y, 2);
        }
        ++y;
    }
    return img;
}

bool writeLauncherArt(const QString& folder) {
    auto save = [&](const QImage& img, const QString& name) {
        return img.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
    };
    bool ok = save(background(), QStringLiteral("background")) &&
              save(buttonFace(QStringLiteral("HELP")), QStringLiteral("imgHelp")) &&
              save(buttonFace(QStringLiteral("EXIT")), QStringLiteral("imgExit")) &&
              save(windowIcon(), QStringLiteral("icon")) &&
              save(pointer(), QStringLiteral("pointer"));
    for (int i = 0; ok && i < launcher::kTileCount; ++i) {
        const launcher::TileRow& row = launcher::kTiles[static_cast<size_t>(i)];
        for (bool high : {false, true}) {
            const launcher::TwipsRect& r = high ? row.highlighted : row.normal;
            ok = ok && save(tilePicture(i, pixelsOf(r.width, r.height), high),
                            QString::fromStdString(launcher::imageName(row, high)));
        }
    }
    return ok;
}

}  // namespace launcherart
