#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <string>
#include <vector>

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

// What a picture makes of a store, whatever its size and format: the back
// colour, the picture over it from the top-left corner. Drawing on the store
// later leaves the picture as it was, and Cls brings the picture back.
TEST(Surface, PictureShowsOverTheBackColourAndOutlivesDrawing) {
    struct Case {
        int w, h;
        QImage::Format format;
    } cases[] = {{6, 4, QImage::Format_RGB32},    {6, 4, QImage::Format_ARGB32},
                 {6, 4, QImage::Format_Indexed8}, {3, 2, QImage::Format_RGB32},
                 {9, 7, QImage::Format_RGB32},    {9, 3, QImage::Format_ARGB32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " format " +
                     std::to_string(int(c.format)));
        QImage pic = patterned(c.w, c.h, 21).image().convertToFormat(QImage::Format_ARGB32);
        for (int x = 0; x < c.w; x += 2) pic.setPixel(x, 0, qRgba(10, 20, 30, 0x40));
        pic = pic.convertToFormat(c.format);
        const QImage shown = pic.convertToFormat(QImage::Format_RGB32);
        QImage expected(6, 4, QImage::Format_RGB32);
        expected.fill(0xFF0000FF);
        {
            QPainter painter(&expected);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, shown);
        }

        Picture p(6, 4, 0xFF000000);
        p.setBackColor(0xFF0000FF);
        p.setPicture(pic);
        EXPECT_EQ(p.image(), expected);
        EXPECT_EQ(p.image().format(), QImage::Format_RGB32);

        const QImage before = p.image();
        const Picture dot = patterned(1, 1, 3);
        ASSERT_TRUE(BitBlt(p, 1, 1, 1, 1, dot, 0, 0, SRCCOPY));
        EXPECT_EQ(px(p, 1, 1), px(dot, 0, 0));
        EXPECT_EQ(p.picture(), shown) << "drawing on the store changed its picture";
        EXPECT_EQ(before, expected) << "drawing on the store changed an image taken before";
        p.cls();
        EXPECT_EQ(p.image(), expected);
    }
}

// A store is cleared to the colour it was made with, whenever it is first
// read or drawn on.
TEST(Surface, NewStoreHoldsItsFillColourWhenFirstReadOrDrawnOn) {
    Picture read(3, 2, 0xFFFF0000);
    read.setBackColor(0xFF0000FF);
    EXPECT_EQ(read.width(), 3);
    EXPECT_EQ(read.height(), 2);
    EXPECT_EQ(px(read, 2, 1), 0xFFFF0000u);

    Picture drawn(3, 2, 0xFF00FF00);
    drawn.setBackColor(0xFF0000FF);
    const Picture dot = patterned(1, 1, 4);
    ASSERT_TRUE(BitBlt(drawn, 0, 0, 1, 1, dot, 0, 0, SRCCOPY));
    EXPECT_EQ(px(drawn, 0, 0), px(dot, 0, 0));
    EXPECT_EQ(px(drawn, 2, 1), 0xFF00FF00u);

    const Picture copied = Picture(2, 2, 0xFF123456);
    EXPECT_EQ(Picture(copied).image().pixel(1, 1), 0xFF123456u);
    Picture assigned(2, 2);
    assigned = Picture(2, 2, 0xFF654321);
    EXPECT_EQ(px(assigned, 1, 1), 0xFF654321u);

    // Onto a store not yet cleared: its window shows the cleared pixels.
    Picture canvas(4, 4, 0xFFABCDEF);
    Picture window(2, 2, 0xFF000000);
    ASSERT_TRUE(window.windowOnto(canvas, QPoint(1, 1)));
    EXPECT_EQ(px(window, 1, 1), 0xFFABCDEFu);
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

// The part of `canvas` at (x, y) of size w x h, as an image.
QImage part(const Surface& canvas, int x, int y, int w, int h) {
    return canvas.image().copy(x, y, w, h);
}

struct WindowPlace {
    int x, y;
    bool fits;
};

class WindowOnto : public ::testing::TestWithParam<WindowPlace> {};

// A 6 x 4 window onto a 20 x 15 canvas: every place that leaves it wholly
// inside is taken, and one pixel beyond an edge on either side is refused.
TEST_P(WindowOnto, ShowsTheCanvasPartOrRefusesAPlaceOutside) {
    const WindowPlace c = GetParam();
    Picture canvas = patterned(20, 15, 7);
    Picture window(6, 4);
    ASSERT_TRUE(window.windowOnto(canvas, QPoint(2, 3)));
    EXPECT_EQ(window.windowOnto(canvas, QPoint(c.x, c.y)), c.fits);
    const QPoint at = c.fits ? QPoint(c.x, c.y) : QPoint(2, 3);  // a refusal leaves it where it was
    EXPECT_EQ(window.image(), part(canvas, at.x(), at.y(), 6, 4));
    EXPECT_EQ(window.width(), 6);
    EXPECT_EQ(window.height(), 4);
}

INSTANTIATE_TEST_SUITE_P(Places, WindowOnto,
                         ::testing::Values(WindowPlace{0, 0, true}, WindowPlace{14, 11, true},
                                           WindowPlace{9, 5, true}, WindowPlace{-1, 0, false},
                                           WindowPlace{0, -1, false}, WindowPlace{15, 11, false},
                                           WindowPlace{14, 12, false}),
                         [](const auto& i) {
                             return vdtest::caseName("at", i.param.x, i.param.y);
                         });

TEST(Window, DrawingOnItOrOnAStoreSharingItIsDrawingOnTheCanvasThere) {
    Picture canvas = patterned(20, 15, 8);
    Picture window(6, 4), shown(6, 4);
    ASSERT_TRUE(window.windowOnto(canvas, QPoint(5, 7)));
    shown.sharePixels(window);
    const Picture dot(2, 2, 0xFF0000FF);
    BitBlt(window, 1, 1, 2, 2, dot, 0, 0, SRCCOPY);
    EXPECT_EQ(px(canvas, 6, 8), 0xFF0000FFu);
    EXPECT_EQ(px(canvas, 7, 9), 0xFF0000FFu);
    EXPECT_EQ(px(shown, 1, 1), 0xFF0000FFu);
    // Drawing is clipped to the window, not to the canvas around it.
    BitBlt(shown, 4, 2, 2, 2, dot, 0, 0, SRCCOPY);
    BitBlt(shown, 5, 3, 2, 2, dot, 0, 0, SRCCOPY);
    EXPECT_EQ(px(canvas, 10, 10), 0xFF0000FFu);
    const Picture fresh = patterned(20, 15, 8);
    EXPECT_EQ(px(canvas, 11, 10), px(fresh, 11, 10));
    EXPECT_EQ(px(canvas, 10, 11), px(fresh, 10, 11));
    // Moved, it shows the other part, drawing included, with no copy.
    ASSERT_TRUE(window.windowOnto(canvas, QPoint(4, 6)));
    EXPECT_EQ(px(shown, 2, 2), 0xFF0000FFu);
    EXPECT_EQ(shown.image(), part(canvas, 4, 6, 6, 4));
}

TEST(Window, ItsImageAndCopiesStayAsTheyWereWhenDrawnOnLater) {
    Picture canvas = patterned(20, 15, 9);
    Picture window(6, 4);
    ASSERT_TRUE(window.windowOnto(canvas, QPoint(3, 3)));
    const QImage image = window.image();
    const Picture copy = window;
    const QImage canvasImage = canvas.image();  // shares the canvas's pixels until drawn on
    const Picture dot(1, 1, 0xFF00FF00);
    BitBlt(window, 0, 0, 1, 1, dot, 0, 0, SRCCOPY);
    EXPECT_NE(image.pixel(0, 0), 0xFF00FF00u);
    EXPECT_NE(px(copy, 0, 0), 0xFF00FF00u);
    EXPECT_NE(canvasImage.pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(px(canvas, 3, 3), 0xFF00FF00u);
    // A copy is a store of its own: drawing on it leaves the canvas alone.
    Picture own = window;
    BitBlt(own, 1, 0, 1, 1, dot, 0, 0, SRCCOPY);
    EXPECT_NE(px(canvas, 4, 3), 0xFF00FF00u);
}

// With nothing else holding the canvas's pixels, drawing on the canvas goes
// into them in place: a window's image taken before keeps the pixels it had.
TEST(Window, ItsImageAloneStaysAsItWasWhenTheCanvasIsDrawnOn) {
    Picture canvas = patterned(20, 15, 11);
    Picture window(6, 4);
    ASSERT_TRUE(window.windowOnto(canvas, QPoint(3, 3)));
    const QImage image = window.image();
    const QImage before = image.copy();
    const Picture dot(2, 2, 0xFF00FF00);
    BitBlt(canvas, 3, 3, 2, 2, dot, 0, 0, SRCCOPY);
    EXPECT_EQ(px(canvas, 3, 3), 0xFF00FF00u);
    EXPECT_EQ(image, before) << "drawn on the canvas";
    BitBlt(window, 4, 2, 2, 2, dot, 0, 0, SRCCOPY);
    EXPECT_EQ(px(canvas, 7, 5), 0xFF00FF00u);
    EXPECT_EQ(image, before) << "drawn on the window";
}

TEST(Window, CopiesBetweenItAndItsCanvasReadTheOldPixels) {
    Picture canvas = patterned(20, 15, 10);
    const Picture before = canvas;
    Picture window(6, 4);
    ASSERT_TRUE(window.windowOnto(canvas, QPoint(2, 2)));
    // The canvas part one row above onto the window: a row copied early is
    // read again for the next unless the source is kept as it was.
    BitBlt(window, 0, 0, 6, 4, canvas, 2, 1, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(px(canvas, 2 + x, 2 + y), px(before, 2 + x, 1 + y));
}

TEST(Recording, NotesWhatIsDrawnThroughTheStoreItsWindowsAndTheirSharers) {
    Picture canvas(20, 15), window(6, 4), shown(6, 4);
    const Picture dot(3, 2, 0xFF0000FF);
    BitBlt(canvas, 0, 0, 3, 2, dot, 0, 0, SRCCOPY);  // before recording: not noted
    canvas.recordDrawing();
    EXPECT_TRUE(canvas.takeDrawn().empty());
    ASSERT_TRUE(window.windowOnto(canvas, QPoint(5, 7)));
    shown.sharePixels(window);
    BitBlt(canvas, 10, 1, 3, 2, dot, 0, 0, SRCCOPY);
    BitBlt(window, 1, 1, 3, 2, dot, 0, 0, SRCAND);
    BitBlt(shown, 4, 3, 3, 2, dot, 0, 0, SRCPAINT);  // clipped to 2 x 1
    shown.cls();
    EXPECT_EQ(canvas.takeDrawn(), (std::vector<QRect>{QRect(10, 1, 3, 2), QRect(6, 8, 3, 2),
                                                      QRect(9, 10, 2, 1), QRect(5, 7, 6, 4)}));
    EXPECT_TRUE(canvas.takeDrawn().empty());  // taken once
    // Drawing wholly outside a store draws nothing and notes nothing; a
    // rectangle inside one already noted is not noted again.
    BitBlt(window, 7, 0, 3, 2, dot, 0, 0, SRCCOPY);
    BitBlt(canvas, 0, 0, 3, 2, dot, 0, 0, SRCCOPY);
    BitBlt(canvas, 1, 0, 2, 1, dot, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.takeDrawn(), (std::vector<QRect>{QRect(0, 0, 3, 2)}));
    // Pixels handed out for drawing count as drawn over the whole store.
    window.mutableImage().setPixel(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(canvas.takeDrawn(), (std::vector<QRect>{QRect(5, 7, 6, 4)}));
}

TEST(Recording, ManyRectanglesComeBackAsOneHoldingThemAll) {
    Picture canvas(100, 100);
    canvas.recordDrawing();
    const Picture dot(1, 1, 0xFF0000FF);
    for (int i = 0; i < 40; ++i) BitBlt(canvas, 2 * i, 90 - 2 * i, 1, 1, dot, 0, 0, SRCCOPY);
    const std::vector<QRect> drawn = canvas.takeDrawn();
    ASSERT_FALSE(drawn.empty());
    EXPECT_LT(drawn.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        const QPoint p(2 * i, 90 - 2 * i);
        EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const QRect& r) {
            return r.contains(p);
        })) << i;
    }
}
