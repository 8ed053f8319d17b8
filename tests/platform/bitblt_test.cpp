#include <gtest/gtest.h>

#include "platform/picture.h"
#include "support/case_name.h"

using namespace platform;

namespace {

// A store whose every pixel differs, so any misplaced copy shows.
Picture patterned(int w, int h, uint32_t seed) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.mutableImage().setPixel(
                x, y, 0xFF000000u | ((seed * 2654435761u + x * 977u + y * 131071u) & 0xFFFFFFu));
    return p;
}

uint32_t px(const Surface& s, int x, int y) {
    return s.pixel(x, y);
}

}  // namespace

struct RopCase {
    RasterOp rop;
    uint32_t (*expect)(uint32_t d, uint32_t s);
};

class BitBltRop : public ::testing::TestWithParam<RopCase> {};

TEST_P(BitBltRop, CombinesEveryBitOfEveryPixel) {
    const RopCase c = GetParam();
    Picture src = patterned(8, 6, 1);
    Picture dst = patterned(8, 6, 2);
    Picture before = dst;
    ASSERT_TRUE(BitBlt(dst, 0, 0, 8, 6, src, 0, 0, c.rop));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(px(dst, x, y), c.expect(px(before, x, y), px(src, x, y))) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Ops, BitBltRop,
    ::testing::Values(RopCase{SRCCOPY, [](uint32_t, uint32_t s) { return s; }},
                      RopCase{SRCAND, [](uint32_t d, uint32_t s) { return d & s; }},
                      RopCase{SRCPAINT, [](uint32_t d, uint32_t s) { return d | s; }}),
    [](const auto& i) {
        return vdtest::caseName("rop", std::hex, static_cast<uint32_t>(i.param.rop));
    });

struct ClipCase {
    const char* name;
    int x, y, w, h, sx, sy;
};

class BitBltClip : public ::testing::TestWithParam<ClipCase> {};

// Every target pixel is either untouched or the source pixel that maps to it;
// nothing is read or written outside either store.
TEST_P(BitBltClip, CopiesExactlyTheOverlap) {
    const ClipCase c = GetParam();
    Picture src = patterned(20, 15, 3);
    Picture dst = patterned(16, 12, 4);
    Picture before = dst;
    BitBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, SRCCOPY);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
            const bool inRect = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
            const bool inSrc = sx >= 0 && sx < 20 && sy >= 0 && sy < 15;
            const uint32_t want = inRect && inSrc ? px(src, sx, sy) : px(before, x, y);
            ASSERT_EQ(px(dst, x, y), want) << c.name << " at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Clipping, BitBltClip,
                         ::testing::Values(ClipCase{"inside", 2, 3, 5, 4, 1, 1},
                                           ClipCase{"past right and bottom", 12, 9, 10, 10, 0, 0},
                                           ClipCase{"negative target", -3, -2, 8, 6, 4, 5},
                                           ClipCase{"source past its edge", 0, 0, 16, 12, 15, 10},
                                           ClipCase{"negative source", 4, 4, 6, 6, -2, -3},
                                           ClipCase{"wholly outside", 20, 0, 5, 5, 0, 0}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(BitBlt, MaskedSpriteLeavesBackgroundWhereMaskIsWhite) {
    // Mask: black where opaque, white where the background shows; image: black around.
    Picture back(4, 1, 0xFF123456);
    Picture mask(4, 1, 0xFFFFFFFF);
    mask.mutableImage().setPixel(1, 0, 0xFF000000);
    Picture image(4, 1, 0xFF000000);
    image.mutableImage().setPixel(1, 0, 0xFFABCDEF);
    BitBlt(back, 0, 0, 4, 1, mask, 0, 0, SRCAND);
    BitBlt(back, 0, 0, 4, 1, image, 0, 0, SRCPAINT);
    EXPECT_EQ(px(back, 0, 0), 0xFF123456u);
    EXPECT_EQ(px(back, 1, 0), 0xFFABCDEFu);
    EXPECT_EQ(px(back, 3, 0), 0xFF123456u);
}

TEST(BitBlt, OverlappingCopyWithinOneStoreReadsTheOldPixels) {
    Picture p = patterned(10, 1, 5);
    Picture before = p;
    BitBlt(p, 2, 0, 8, 1, p, 0, 0, SRCCOPY);
    for (int x = 2; x < 10; ++x) EXPECT_EQ(px(p, x, 0), px(before, x - 2, 0));
}

TEST(Surface, ClsRestoresThePictureAndBackColour) {
    Picture p(6, 4, 0xFF000000);
    QImage pic(3, 2, QImage::Format_RGB32);
    pic.fill(0xFF00FF00);
    p.setBackColor(0xFF0000FF);
    p.setPicture(pic);
    p.mutableImage().fill(0xFFFFFFFF);
    p.cls();
    EXPECT_EQ(px(p, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(px(p, 2, 1), 0xFF00FF00u);
    EXPECT_EQ(px(p, 5, 3), 0xFF0000FFu);
}

TEST(Surface, StoresThatSharePixelsAreOnePicture) {
    Picture frame = patterned(8, 6, 11);
    Picture shown(8, 6);
    shown.sharePixels(frame);
    EXPECT_EQ(shown.image().constBits(), frame.image().constBits());
    // The whole frame onto the store that shows it changes nothing.
    const QImage before = frame.image().copy();
    for (RasterOp rop : {SRCCOPY, SRCAND, SRCPAINT}) {
        EXPECT_TRUE(BitBlt(shown, 0, 0, 8, 6, frame, 0, 0, rop));
        EXPECT_EQ(shown.image(), before);
    }
    // What is drawn on one is on the other.
    Picture dot(1, 1, 0xFF0000FF);
    BitBlt(frame, 3, 2, 1, 1, dot, 0, 0, SRCCOPY);
    EXPECT_EQ(px(shown, 3, 2), 0xFF0000FFu);
    // A shifted copy between them is a copy within one store.
    BitBlt(shown, 1, 0, 7, 6, frame, 0, 0, SRCCOPY);
    EXPECT_EQ(px(frame, 4, 2), 0xFF0000FFu);
    EXPECT_EQ(px(frame, 1, 0), before.pixel(0, 0));
}
