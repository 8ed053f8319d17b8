/*
 * Tests the launcher's picture generator: the 256-colour palette and how true-colour images are
 * mapped onto it, the fixed sizes and colour tables of the background, button faces and window
 * icon, the three-colour pointer and its hot spot, and every tile row's normal and highlighted
 * pictures. coloursUsed counts distinct colour indices, so a blank picture can be told from a
 * drawn scene.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "launcher/tile_table.h"
#include "tools/launcherart/launcher_art.h"
#include "tools/launcherart/palette.h"

using namespace launcherart;

namespace {

// Collects the colour index of every pixel in a set, so an image filled with a single colour gives
// 1.
int coloursUsed(const QImage& img) {
    QSet<int> seen;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) seen.insert(img.pixelIndex(x, y));
    return static_cast<int>(seen.size());
}

}  // namespace

TEST(LauncherArt, PaletteMapsItsOwnColoursToThemselves) {
    const QList<QRgb>& pal = palette256();
    ASSERT_EQ(pal.size(), 256);
    // A strip holding each palette colour once, in palette order, so pixel i must map back to
    // index i.
    QImage all(256, 1, QImage::Format_RGB32);
    for (int i = 0; i < 256; ++i) all.setPixel(i, 0, pal[i]);
    const QImage mapped = toPalette(all, pal);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(mapped.pixelIndex(i, 0), i) << i;
    // Off-palette colours go to the nearest entry.
    QImage one(1, 1, QImage::Format_RGB32);
    one.setPixel(0, 0, qRgb(250, 5, 49));
    // Each channel of (250, 5, 49) is at most 5 away from (255, 0, 51), which is the entry this
    // test expects to be picked.
    EXPECT_EQ(toPalette(one, pal).pixel(0, 0), qRgb(255, 0, 51));
}

TEST(LauncherArt, WindowPicturesHaveTheirSizesAndColourDepths) {
    const QImage bg = background();
    EXPECT_EQ(bg.size(), QSize(640, 480));
    EXPECT_EQ(bg.format(), QImage::Format_Indexed8);
    EXPECT_EQ(bg.colorTable(), palette256());
    for (const char* word : {"HELP", "EXIT"}) {
        const QImage face = buttonFace(QString::fromLatin1(word));
        EXPECT_EQ(face.size(), QSize(62, 37));
        EXPECT_EQ(face.colorTable(), palette256());
    }
    // The faces differ in their pixels, so the word is actually drawn and not only the frame.
    EXPECT_NE(buttonFace(QStringLiteral("HELP")), buttonFace(QStringLiteral("EXIT")));
    const QImage icon = windowIcon();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(icon.colorTable().size(), 16);
    // At least 4 of the 16 table entries appear, so the icon is a picture and not a fill.
    EXPECT_GE(coloursUsed(icon), 4);
}

TEST(LauncherArt, PointerIsMonochromeWithTheFingertipAtItsHotSpot) {
    const QImage p = pointer();
    EXPECT_EQ(p.size(), QSize(32, 32));
    // Index 0 is transparent, 1 is black and 2 is white; the checks below use these indices.
    EXPECT_EQ(p.colorTable(), (QList<QRgb>{qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    EXPECT_EQ(p.pixelIndex(kPointerHotX, kPointerHotY), 1);      // black tip
    EXPECT_EQ(p.pixelIndex(kPointerHotX - 1, kPointerHotY), 0);  // clear beside it
    // Every pixel above the hot spot in its column is clear, so the tip is the topmost drawn pixel
    // there.
    for (int y = 0; y < kPointerHotY; ++y) EXPECT_EQ(p.pixelIndex(kPointerHotX, y), 0);
    EXPECT_EQ(p.pixelIndex(31, 31), 0);
}

class EachTilePicture : public ::testing::TestWithParam<int> {};

TEST_P(EachTilePicture, NormalAndHighlightedDifferAtTheirOwnSizes) {
    const int i = GetParam();
    const launcher::TileRow& row = launcher::kTiles[static_cast<size_t>(i)];
    // Both sizes come from the tile table, so each picture is checked at the size its row asks
    // for.
    const QSize ns = pixelsOf(row.normal.width, row.normal.height);
    const QSize hs = pixelsOf(row.highlighted.width, row.highlighted.height);
    const QImage n = tilePicture(i, ns, false), h = tilePicture(i, hs, true);
    EXPECT_EQ(n.size(), ns);
    EXPECT_EQ(h.size(), hs);
    EXPECT_EQ(n.colorTable(), palette256());
    EXPECT_GT(coloursUsed(n), 8);  // a scene, not a blank
    // The highlighted picture has the gold frame; the normal one does not.
    EXPECT_EQ(h.pixel(hs.width() / 2, 2), qRgb(255, 204, 0));
    EXPECT_NE(n.pixel(ns.width() / 2, 2), qRgb(255, 204, 0));
    EXPECT_EQ(tilePicture(i, ns, false), n);  // the same pixels every time
    // The modulo wraps the last tile onto tile 0, so every tile is compared with another one.
    EXPECT_NE(tilePicture((i + 1) % launcher::kTileCount, ns, false), n);
}

// The range is half-open: indices 0 to kTileCount - 1, one test per tile row.
INSTANTIATE_TEST_SUITE_P(Tiles, EachTilePicture, ::testing::Range(0, launcher::kTileCount));
