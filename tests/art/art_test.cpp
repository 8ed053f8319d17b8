// The built-in pictures: present at their sizes, drawn in the palette, sprite
// masks that match their images, radar patches that match the radar, road
// tiles that join without seams, and a generator that repeats itself.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <set>
#include <string>

#include "assets/art/art_names.h"
#include "palette.h"

namespace {

QImage load(const std::string& name) {
    return QImage(QString::fromStdString(":/art/" + name + ".png"));
}

struct Expected {
    const char* name;
    int width;
    int height;
};

// The sizes the game's picture stores and controls need.
const Expected kExpected[] = {
    {"hero_sprites", 200, 84},    {"enemy_sprites0", 200, 84}, {"enemy_sprites1", 200, 84},
    {"enemy_sprites2", 200, 84},  {"enemy_sprites3", 200, 84}, {"explosion", 175, 68},
    {"bckpic", 350, 450},         {"greytile", 50, 50},        {"radtile", 5, 5},
    {"rad_hero", 5, 5},           {"rad_flag", 5, 5},          {"rad_enemy0", 5, 5},
    {"rad_enemy1", 5, 5},         {"rad_enemy2", 5, 5},        {"rad_enemy3", 5, 5},
    {"radar_screen", 100, 120},   {"FUELBAR", 87, 4},          {"FUELDEC", 1, 4},
    {"intro_picture", 500, 400},  {"status_strip", 644, 64},   {"panel", 135, 402},
    {"btn_start", 52, 33},        {"btn_options", 52, 33},     {"btn_highscores", 52, 33},
    {"btn_credits", 52, 33},      {"btn_pause", 52, 33},       {"btn_resume", 52, 33},
    {"btn_help", 52, 33},         {"btn_quit", 52, 33},        {"button_pointer", 32, 32},
    {"hiscore_back", 457, 281},   {"title_picture", 640, 480}, {"about_picture", 400, 400},
    {"winner_picture", 640, 480}, {"menu_pointer", 32, 32},    {"vindrel_icon", 32, 32},
};

void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.name;
}

class PictureTest : public ::testing::TestWithParam<Expected> {};

TEST_P(PictureTest, IsBuiltInAtItsSize) {
    const QImage img = load(GetParam().name);
    ASSERT_FALSE(img.isNull()) << GetParam().name << " is missing from the resources";
    EXPECT_EQ(img.width(), GetParam().width);
    EXPECT_EQ(img.height(), GetParam().height);
}

TEST_P(PictureTest, UsesOnlyPaletteColours) {
    const QImage img = load(GetParam().name);
    ASSERT_FALSE(img.isNull());
    int strays = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (qAlpha(px) == 0) continue;  // the pointer's clear pixels
            EXPECT_EQ(qAlpha(px), 255) << "half-transparent pixel at " << x << "," << y;
            if (!artgen::palette::contains(px) && strays++ < 5)
                ADD_FAILURE() << GetParam().name << " pixel " << x << "," << y << " #" << std::hex
                              << (px & 0xFFFFFF) << " is not a palette colour";
        }
    EXPECT_EQ(strays, 0);
}

TEST_P(PictureTest, NameAndSizeAreListedForTheGame) {
    bool listed = false;
    for (const art::PictureSize& p : art::kPictures)
        if (p.name == GetParam().name) {
            listed = true;
            EXPECT_EQ(p.width, GetParam().width);
            EXPECT_EQ(p.height, GetParam().height);
        }
    EXPECT_TRUE(listed);
    EXPECT_EQ(art::resourcePath(GetParam().name),
              QString(":/art/%1.png").arg(QString::fromLatin1(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(All, PictureTest, ::testing::ValuesIn(kExpected),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Palette, HoldsTwoHundredFiftySixDistinctColoursWithBlackAndWhite) {
    const auto& colours = artgen::palette::colours();
    const std::set<QRgb> distinct(colours.begin(), colours.end());
    EXPECT_EQ(distinct.size(), 256u);
    EXPECT_TRUE(distinct.count(0xFF000000u));
    EXPECT_TRUE(distinct.count(0xFFFFFFFFu));
}

TEST(Palette, NearestKeepsPaletteColoursAndCanAvoidBlack) {
    for (QRgb c : artgen::palette::colours()) EXPECT_EQ(artgen::palette::nearest(c), c);
    EXPECT_EQ(artgen::palette::nearest(qRgb(2, 1, 3)), 0xFF000000u);
    EXPECT_NE(artgen::palette::nearest(qRgb(2, 1, 3), false), 0xFF000000u);
}

// Sprite sheets: frame n has its image at ((n - 1) * (w + 1) + 1, 1) and its
// mask at the same x, y = h + 3.
struct Sheet {
    const char* name;
    int frames;
    int w;
    int h;
};

const Sheet kSheets[] = {
    {"hero_sprites", 4, 48, 40},   {"enemy_sprites0", 4, 48, 40}, {"enemy_sprites1", 4, 48, 40},
    {"enemy_sprites2", 4, 48, 40}, {"enemy_sprites3", 4, 48, 40}, {"explosion", 5, 32, 31},
};

void PrintTo(const Sheet& s, std::ostream* os) {
    *os << s.name;
}

class SheetTest : public ::testing::TestWithParam<Sheet> {
protected:
    void SetUp() override {
        img = load(GetParam().name);
        ASSERT_FALSE(img.isNull());
    }
    QRgb image(int frame, int x, int y) const {
        return img.pixel((frame - 1) * (GetParam().w + 1) + 1 + x, 1 + y) | 0xFF000000u;
    }
    QRgb mask(int frame, int x, int y) const {
        return img.pixel((frame - 1) * (GetParam().w + 1) + 1 + x, GetParam().h + 3 + y) |
               0xFF000000u;
    }
    QImage img;
};

TEST_P(SheetTest, MaskMatchesImage) {
    const Sheet& s = GetParam();
    for (int f = 1; f <= s.frames; ++f) {
        int opaque = 0, faults = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                const QRgb m = mask(f, x, y), i = image(f, x, y);
                const bool black = m == 0xFF000000u, white = m == 0xFFFFFFFFu;
                if (!black && !white) ++faults;           // masks hold only black and white
                if (white && i != 0xFF000000u) ++faults;  // background shows: image black
                if (black) ++opaque;
                if (faults == 1)
                    ADD_FAILURE() << s.name << " frame " << f << " at " << x << "," << y;
            }
        EXPECT_EQ(faults, 0) << s.name << " frame " << f;
        EXPECT_GT(opaque, s.w * s.h / 8) << s.name << " frame " << f << " is nearly empty";
        EXPECT_LT(opaque, s.w * s.h) << s.name << " frame " << f << " fills its whole cell";
    }
}

// The game draws a sprite by AND-ing the mask and OR-ing the image: over any
// background the car's own pixels must come out, and the rest untouched.
TEST_P(SheetTest, MaskedCopyShowsImageOverAnyBackground) {
    const Sheet& s = GetParam();
    for (QRgb back : {0xFF000000u, 0xFFFFFFFFu, 0xFF3C8A51u}) {
        for (int f = 1; f <= s.frames; ++f)
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    const QRgb out = (back & mask(f, x, y)) | image(f, x, y);
                    const QRgb want = mask(f, x, y) == 0xFF000000u ? image(f, x, y) : back;
                    ASSERT_EQ(out, want) << s.name << " frame " << f << " at " << x << "," << y;
                }
    }
}

TEST_P(SheetTest, FramesDiffer) {
    const Sheet& s = GetParam();
    for (int a = 1; a <= s.frames; ++a)
        for (int b = a + 1; b <= s.frames; ++b) {
            int diff = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) diff += image(a, x, y) != image(b, x, y);
            EXPECT_GT(diff, 20) << s.name << " frames " << a << " and " << b;
        }
}

INSTANTIATE_TEST_SUITE_P(All, SheetTest, ::testing::ValuesIn(kSheets),
                         [](const auto& info) { return std::string(info.param.name); });

// A car's frames are one car turned: a down-facing car is the right-facing one
// turned a quarter, so its opaque area is the same size.
TEST(CarSheets, FramesAreTheSameCarTurned) {
    for (const char* name : {"hero_sprites", "enemy_sprites0", "enemy_sprites3"}) {
        const QImage img = load(name);
        auto area = [&](int f) {
            int n = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 48; ++x)
                    n += img.pixel((f - 1) * 49 + 1 + x, 43 + y) == 0xFF000000u;
            return n;
        };
        for (int f = 2; f <= 4; ++f) EXPECT_NEAR(area(f), area(1), area(1) / 20) << name << f;
        // Down-facing and up-facing frames are tall, left and right wide.
        auto width = [&](int f) {
            int lo = 48, hi = -1;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 48; ++x)
                    if (img.pixel((f - 1) * 49 + 1 + x, 43 + y) == 0xFF000000u) {
                        lo = std::min(lo, x);
                        hi = std::max(hi, x);
                    }
            return hi - lo + 1;
        };
        EXPECT_LT(width(1), 32);
        EXPECT_LT(width(2), 32);
        EXPECT_GT(width(3), 34);
        EXPECT_GT(width(4), 34);
    }
}

TEST(CarSheets, SpeedClassesAndPlayerHaveDifferentColours) {
    // The body colour beside the right-facing car's cockpit.
    std::set<QRgb> colours;
    for (const char* name :
         {"hero_sprites", "enemy_sprites0", "enemy_sprites1", "enemy_sprites2", "enemy_sprites3"}) {
        const QImage img = load(name);
        colours.insert(img.pixel(3 * 49 + 1 + 24 - 10, 1 + 20 + 4));
    }
    EXPECT_EQ(colours.size(), 5u);
}

TEST(Radar, PatchMatchesTheBackgroundAtEveryCell) {
    const QImage radar = load("radar_screen"), patch = load("radtile");
    ASSERT_FALSE(radar.isNull());
    ASSERT_FALSE(patch.isNull());
    for (int cy = 0; cy < 24; ++cy)
        for (int cx = 0; cx < 20; ++cx)
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 5; ++x)
                    ASSERT_EQ(radar.pixel(cx * 5 + x, cy * 5 + y), patch.pixel(x, y))
                        << "cell " << cx << "," << cy;
}

TEST(Radar, DotsStandOutAndDifferFromEachOther) {
    const QImage patch = load("radtile");
    std::set<QRgb> middles;
    for (const char* name :
         {"rad_hero", "rad_flag", "rad_enemy0", "rad_enemy1", "rad_enemy2", "rad_enemy3"}) {
        const QImage dot = load(name);
        ASSERT_FALSE(dot.isNull()) << name;
        EXPECT_NE(dot.pixel(2, 2), patch.pixel(2, 2)) << name;
        middles.insert(dot.pixel(2, 2));
    }
    EXPECT_EQ(middles.size(), 6u);
}

// Road tiles of one theme may stand next to each other in any order: the
// right edge of one must continue into the left edge of the next, and the
// bottom edge into the top edge.
TEST(Tiles, RoadTilesJoinWithoutSeams) {
    const QImage set = load("bckpic");
    ASSERT_FALSE(set.isNull());
    const int roadKinds[] = {art::kRoad, art::kFlag,      art::kSpecialFlag,
                             art::kRock, art::kSkidPatch, art::kRoadMarked};
    auto px = [&](int theme, int kind, int x, int y) {
        return set.pixel(theme * 50 + x, kind * 50 + y);
    };
    for (int theme = 0; theme < art::kThemeCount; ++theme)
        for (int a : roadKinds)
            for (int b : roadKinds)
                for (int i = 0; i < 50; ++i) {
                    ASSERT_EQ(px(theme, a, 49, i), px(theme, b, 0, i))
                        << "theme " << theme << ": kind " << a << " then kind " << b
                        << " across, row " << i;
                    ASSERT_EQ(px(theme, a, i, 49), px(theme, b, i, 0))
                        << "theme " << theme << ": kind " << a << " over kind " << b << ", column "
                        << i;
                }
    // The grey tile over a taken flag joins the neutral theme's road.
    const QImage grey = load("greytile");
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(grey.pixel(0, i), px(art::kNeutral, art::kRoad, 49, i));
        EXPECT_EQ(grey.pixel(49, i), px(art::kNeutral, art::kRoad, 0, i));
        EXPECT_EQ(grey.pixel(i, 0), px(art::kNeutral, art::kRoad, i, 49));
        EXPECT_EQ(grey.pixel(i, 49), px(art::kNeutral, art::kRoad, i, 0));
    }
}

// Every tile shows something: no two tiles of the set are the same picture,
// so a wall never looks like a road, nor a flag like a rock.
TEST(Tiles, EveryTileIsDistinct) {
    const QImage set = load("bckpic");
    std::set<QByteArray> seen;
    for (int c = 0; c < art::kThemeCount; ++c)
        for (int r = 0; r < art::kKindCount; ++r) {
            const QImage t = set.copy(c * 50, r * 50, 50, 50).convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(t.constBits()),
                                               int(t.sizeInBytes())))
                            .second)
                << "tile " << c << "," << r;
        }
}

TEST(Pointer, FingerTipIsAtTheHotSpot) {
    const QImage hand = load("button_pointer");
    ASSERT_TRUE(hand.hasAlphaChannel());
    EXPECT_EQ(qAlpha(hand.pixel(art::kPointerHotSpotX, art::kPointerHotSpotY)), 255);
    for (int y = 0; y < art::kPointerHotSpotY; ++y)
        for (int x = 0; x < 32; ++x) EXPECT_EQ(qAlpha(hand.pixel(x, y)), 0) << x << "," << y;
    EXPECT_EQ(qAlpha(hand.pixel(31, 31)), 0);
}

TEST(Pointer, MenuPointerTipIsAtItsHotSpot) {
    const QImage pennant = load("menu_pointer");
    ASSERT_TRUE(pennant.hasAlphaChannel());
    EXPECT_EQ(qAlpha(pennant.pixel(art::kMenuPointerHotSpotX, art::kMenuPointerHotSpotY)), 255);
    // Nothing above or left of the tip: the pointer points with it.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (y < art::kMenuPointerHotSpotY - 1 || x < art::kMenuPointerHotSpotX - 1) {
                EXPECT_EQ(qAlpha(pennant.pixel(x, y)), 0) << x << "," << y;
            }
}

// The title picture carries its menu words under the window's hot spots
// (pixels of the client area): bright word pixels inside each spot.
struct MenuWord {
    const char* entry;
    QRect spot;
};
void PrintTo(const MenuWord& w, std::ostream* os) {
    *os << w.entry;
}
class TitleWords : public ::testing::TestWithParam<MenuWord> {};

TEST_P(TitleWords, WordIsPaintedUnderItsHotSpot) {
    const QImage title = load("title_picture");
    ASSERT_FALSE(title.isNull());
    const QRect spot = GetParam().spot;
    int bright = 0;
    for (int y = spot.top(); y <= spot.bottom(); ++y)
        for (int x = spot.left(); x <= spot.right(); ++x)
            if (qRed(title.pixel(x, y)) > 200 && qGreen(title.pixel(x, y)) > 120) ++bright;
    // Letters cover a good part of the spot, and none spills far around it.
    EXPECT_GT(bright, spot.width() * spot.height() / 8);
    int outside = 0;
    const QRect around = spot.adjusted(-12, -8, 12, 8);
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (!spot.adjusted(-2, -2, 2, 2).contains(x, y) && qRed(title.pixel(x, y)) > 200 &&
                qGreen(title.pixel(x, y)) > 120 && qBlue(title.pixel(x, y)) < 100)
                ++outside;
    EXPECT_LT(outside, 6);
}

INSTANTIATE_TEST_SUITE_P(All, TitleWords,
                         ::testing::Values(MenuWord{"START_GAME", QRect(504, 320, 129, 17)},
                                           MenuWord{"ABOUT", QRect(488, 280, 81, 25)},
                                           MenuWord{"EXIT_GAME", QRect(40, 280, 49, 25)}),
                         [](const auto& info) { return std::string(info.param.entry); });

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two runs of the generator write the same bytes, and those are the bytes
// compiled into the game.
TEST(Generator, WritesTheSameBytesEveryRun) {
    QTemporaryDir a, b;
    ASSERT_TRUE(a.isValid() && b.isValid());
    for (const QTemporaryDir* dir : {&a, &b}) {
        QProcess tool;
        tool.start(VD_ARTGEN, {"--out", dir->path(), "--qrc", dir->filePath("art.qrc")});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    }
    for (const art::PictureSize& p : art::kPictures) {
        const QString file = QString::fromUtf8(p.name.data(), qsizetype(p.name.size())) + ".png";
        const QByteArray first = readAll(a.filePath(file));
        ASSERT_FALSE(first.isEmpty()) << file.toStdString();
        EXPECT_EQ(first, readAll(b.filePath(file))) << file.toStdString();
        EXPECT_EQ(first, readAll(":/art/" + file)) << file.toStdString();
    }
    EXPECT_EQ(readAll(a.filePath("art.qrc")), readAll(b.filePath("art.qrc")));
}

}  // namespace
