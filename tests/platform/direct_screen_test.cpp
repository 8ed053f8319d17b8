// On a real X server: what a box that presents directly puts on the screen
// is, pixel for pixel, the part of its store the box shows. The track-like
// box is a window onto a larger canvas, moved from place to place as the
// scroll moves it; the radar-like box shows a plain store. The screen is
// read back from the server, and the pixels expected there come from the
// patterns the stores were filled with, not from the stores.
//
// Run by e2e_direct_screen.sh on an X server of its own; exits 77 (skipped)
// when the server has no shared memory extension (boxes then paint through
// Qt, and there is no direct path to check).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/picture.h"

namespace {

using platform::BitBlt;
using platform::Picture;
using platform::PictureBox;
using platform::SRCAND;
using platform::SRCCOPY;
using platform::SRCPAINT;

constexpr int kCanvasWidth = 1000, kCanvasHeight = 1200;
constexpr int kViewWidth = 500, kViewHeight = 400;
constexpr int kRadarWidth = 100, kRadarHeight = 120;
constexpr int kSpriteWidth = 48, kSpriteHeight = 40;
constexpr int kDotSize = 5;

// Every pixel of the canvas has a colour of its own: red and green are the
// low bytes of x and y, blue holds their high bits (below 0x20).
QRgb canvasColour(int x, int y) {
    return qRgb(x & 0xFF, y & 0xFF, (x >> 8) | (y >> 8) << 2);
}

// Where on the canvas a colour of it comes from.
QPoint canvasPlace(QRgb c) {
    return {qRed(c) | (qBlue(c) & 3) << 8, qGreen(c) | (qBlue(c) >> 2) << 8};
}

// The radar's own picture: every pixel distinct, and none a canvas colour.
QRgb radarColour(int x, int y) {
    return qRgb(x, y, 0x40);
}

constexpr QRgb kDotColour = 0xFFFFFF00;

// The sprite: a disc, with colours no canvas pixel has (blue 0xE0).
bool inSprite(int x, int y) {
    const int dx = x - kSpriteWidth / 2, dy = y - kSpriteHeight / 2;
    return dx * dx + dy * dy <= 18 * 18;
}

QRgb spriteColour(int x, int y) {
    return qRgb(40 + 4 * x, 40 + 5 * y, 0xE0);
}

void fill(Picture& store, QRgb (*colour)(int, int)) {
    QImage& image = store.mutableImage();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) row[x] = colour(x, y);
    }
}

// The X server as a client sees it, on a connection of its own.
class Server {
public:
    Server() : c_(xcb_connect(nullptr, nullptr)) {}
    ~Server() { xcb_disconnect(c_); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool connected() const { return xcb_connection_has_error(c_) == 0; }

    bool hasExtension(const char* name) {
        xcb_query_extension_reply_t* r = xcb_query_extension_reply(
            c_, xcb_query_extension(c_, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const bool present = r && r->present;
        std::free(r);
        return present;
    }

    xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

    bool viewable(xcb_window_t w) {
        xcb_get_window_attributes_reply_t* r =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
        const bool shown = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(r);
        return shown;
    }

    // The screen position of the point `at` of window w.
    std::optional<QPoint> onScreen(xcb_window_t w, QPoint at) {
        xcb_translate_coordinates_reply_t* r = xcb_translate_coordinates_reply(
            c_,
            xcb_translate_coordinates(c_, w, root(), static_cast<int16_t>(at.x()),
                                      static_cast<int16_t>(at.y())),
            nullptr);
        if (!r) return std::nullopt;
        const QPoint p(r->dst_x, r->dst_y);
        std::free(r);
        return p;
    }

    // The screen's pixels in `area` (24-bit colour in 32-bit pixels, as
    // the direct path requires); a null image when the server cannot say.
    QImage screen(const QRect& area) {
        xcb_get_image_reply_t* r = xcb_get_image_reply(
            c_,
            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), static_cast<int16_t>(area.x()),
                          static_cast<int16_t>(area.y()), static_cast<uint16_t>(area.width()),
                          static_cast<uint16_t>(area.height()), ~0u),
            nullptr);
        if (!r) return QImage();
        QImage shot;
        const auto rowBytes = static_cast<size_t>(area.width()) * 4;
        if (r->depth == 24 &&
            static_cast<size_t>(xcb_get_image_data_length(r)) == rowBytes * area.height()) {
            shot = QImage(area.size(), QImage::Format_RGB32);
            const uint8_t* data = xcb_get_image_data(r);
            for (int y = 0; y < area.height(); ++y)
                std::memcpy(shot.scanLine(y), data + y * rowBytes, rowBytes);
        }
        std::free(r);
        return shot;
    }

private:
    xcb_connection_t* c_;
};

// Runs the event loop, as the game does between frames (it is when the loop
// is about to sleep that a frame's last put leaves), until `done` holds or
// a generous deadline passes. True when it held.
bool waitFor(const std::function<bool()>& done, int deadlineMs = 30000) {
    if (done()) return true;
    bool held = false;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        held = done();
        if (held) loop.quit();
    });
    QTimer::singleShot(deadlineMs, &loop, &QEventLoop::quit);
    poll.start(20);
    loop.exec();
    return held;
}

// Waits as waitFor does, but without running the event loop: what the
// program has not yet handed to the server stays unsent.
bool waitWithoutTheLoop(const std::function<bool()>& done, int deadlineMs = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Ends the program with a failure when a step never returns (a wait for a
// server that was never asked): a hang is reported, not left to the runner.
class HangGuard {
public:
    explicit HangGuard(const char* what, int deadlineMs = 60000)
        : thread_([this, what, deadlineMs] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!ended_.wait_for(lock, std::chrono::milliseconds(deadlineMs),
                                   [this] { return done_; })) {
                  std::fprintf(stderr, "FAILED: %s never returned\n", what);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          }) {}
    ~HangGuard() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

// True when the address lies in System V shared memory: the segments the
// server reads show in the process's map as "/SYSV…".
bool inSharedMemory(const void* p) {
    const auto at = reinterpret_cast<uintptr_t>(p);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx", &from, &to) != 2) continue;
        if (at >= from && at < to) return line.find("/SYSV") != std::string::npos;
    }
    return false;
}

// Compares the screen with the expected pixels; on a difference, says how
// many pixels differ and what the first one shows.
std::string differences(const QImage& shown, const QImage& expected) {
    if (shown.isNull()) return "the screen could not be read";
    long wrong = 0;
    std::string first;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb s = shown.pixel(x, y) & 0xFFFFFF, e = expected.pixel(x, y) & 0xFFFFFF;
            if (s == e) continue;
            if (wrong++ == 0) {
                char text[200];
                std::snprintf(text, sizeof text, "first at (%d, %d): shown %06X, expected %06X", x,
                              y, s, e);
                first = text;
                if (qBlue(s) < 0x20) {
                    const QPoint from = canvasPlace(s);
                    std::snprintf(text, sizeof text, " (the shown pixel is canvas (%d, %d))",
                                  from.x(), from.y());
                    first += text;
                }
            }
        }
    if (wrong == 0) return std::string();
    return std::to_string(wrong) + " pixels differ; " + first;
}

// The track-like window: the canvas at `at`, with the sprite at `sprite`
// (window pixels) where given.
QImage expectedView(QPoint at, std::optional<QPoint> sprite) {
    QImage view(kViewWidth, kViewHeight, QImage::Format_RGB32);
    for (int y = 0; y < kViewHeight; ++y)
        for (int x = 0; x < kViewWidth; ++x) {
            QRgb c = canvasColour(at.x() + x, at.y() + y);
            if (sprite) {
                const int sx = x - sprite->x(), sy = y - sprite->y();
                if (sx >= 0 && sy >= 0 && sx < kSpriteWidth && sy < kSpriteHeight &&
                    inSprite(sx, sy))
                    c = spriteColour(sx, sy);
            }
            view.setPixel(x, y, c);
        }
    return view;
}

QImage expectedRadar(std::optional<QPoint> dot) {
    QImage radar(kRadarWidth, kRadarHeight, QImage::Format_RGB32);
    for (int y = 0; y < kRadarHeight; ++y)
        for (int x = 0; x < kRadarWidth; ++x) radar.setPixel(x, y, radarColour(x, y));
    if (dot)
        for (int y = 0; y < kDotSize; ++y)
            for (int x = 0; x < kDotSize; ++x)
                radar.setPixel(dot->x() + x, dot->y() + y, kDotColour);
    return radar;
}

// A window laid out as the playing screen: the track box (a window onto the
// canvas, border 2) at the top left and, on a panel to its right, the radar
// box (a plain store, border 1). Both present directly.
class DirectScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.connected()) << "no X server at DISPLAY";
        fill(track, canvasColour);
        BitBlt(canvas, 0, 0, kCanvasWidth, kCanvasHeight, track, 0, 0, SRCCOPY);
        canvas.recordDrawing();
        ASSERT_TRUE(view.windowOnto(canvas, QPoint(0, 0)));
        fill(radarMain, radarColour);
        BitBlt(radarWork, 0, 0, kRadarWidth, kRadarHeight, radarMain, 0, 0, SRCCOPY);
        // The sprite sheet: the colours in the top half, the mask (black on
        // the sprite, white around it) below them.
        QImage& sheet = sprites.mutableImage();
        for (int y = 0; y < kSpriteHeight; ++y)
            for (int x = 0; x < kSpriteWidth; ++x) {
                sheet.setPixel(x, y, inSprite(x, y) ? spriteColour(x, y) : 0xFF000000);
                sheet.setPixel(x, kSpriteHeight + y, inSprite(x, y) ? 0xFF000000 : 0xFFFFFFFF);
            }

        window = std::make_unique<QWidget>();
        window->setGeometry(40, 30, 639, 404);
        trackBox = new PictureBox(window.get(), 0, 0, kViewWidth, kViewHeight, 2);
        trackBox->sharePixels(view);
        ASSERT_TRUE(trackBox->presentDirectly())
            << "the X server has shared memory, yet the track box is not presented directly";
        auto* panel = new PictureBox(window.get(), 504, 0, 135, 402, 0);
        radarBox = new PictureBox(panel, 14, 20, kRadarWidth, kRadarHeight, 1);
        radarBox->sharePixels(radarWork);
        ASSERT_TRUE(radarBox->presentDirectly())
            << "the X server has shared memory, yet the radar box is not presented directly";
        window->show();

        const auto id = static_cast<xcb_window_t>(window->winId());
        ASSERT_TRUE(waitFor([&] { return server.viewable(id); })) << "the window was never mapped";
        const std::optional<QPoint> viewAt =
            server.onScreen(id, trackBox->mapTo(window.get(), QPoint(2, 2)));
        const std::optional<QPoint> radarAt =
            server.onScreen(id, radarBox->mapTo(window.get(), QPoint(1, 1)));
        ASSERT_TRUE(viewAt && radarAt);
        viewArea = QRect(*viewAt, QSize(kViewWidth, kViewHeight));
        radarArea = QRect(*radarAt, QSize(kRadarWidth, kRadarHeight));
        // Exposed: the boxes show what their stores held when shown.
        ASSERT_TRUE(screenShows(viewArea, expectedView(QPoint(0, 0), std::nullopt)))
            << "the track box, exposed";
        ASSERT_TRUE(screenShows(radarArea, expectedRadar(std::nullopt)))
            << "the radar box, exposed";
    }

    // Waits until the screen shows `expected` in `area`. When it never
    // does, the last screen read and the expected pixels are kept as PNGs
    // in the working folder.
    ::testing::AssertionResult screenShows(const QRect& area, const QImage& expected,
                                           bool runTheLoop = true) {
        QImage shown;
        std::string diff;
        const auto shows = [&] {
            shown = server.screen(area);
            diff = differences(shown, expected);
            return diff.empty();
        };
        if (runTheLoop ? waitFor(shows) : waitWithoutTheLoop(shows))
            return ::testing::AssertionSuccess();
        shown.save(QStringLiteral("direct-screen-shown.png"));
        expected.save(QStringLiteral("direct-screen-expected.png"));
        return ::testing::AssertionFailure()
               << diff << " (kept: direct-screen-shown.png, direct-screen-expected.png)";
    }

    // A frame of the track box as the game makes it: the canvas is the
    // track again where anything was drawn over it, the window moves to
    // `at`, the sprite goes over it (mask, then colours), and the window
    // is copied onto the box.
    void trackFrame(QPoint at, QPoint sprite) {
        for (const QRect& r : canvas.takeDrawn())
            BitBlt(canvas, r.x(), r.y(), r.width(), r.height(), track, r.x(), r.y(), SRCCOPY);
        canvas.takeDrawn();
        ASSERT_TRUE(view.windowOnto(canvas, at));
        BitBlt(view, sprite.x(), sprite.y(), kSpriteWidth, kSpriteHeight, sprites, 0, kSpriteHeight,
               SRCAND);
        BitBlt(view, sprite.x(), sprite.y(), kSpriteWidth, kSpriteHeight, sprites, 0, 0, SRCPAINT);
        BitBlt(*trackBox, 0, 0, kViewWidth, kViewHeight, view, 0, 0, SRCCOPY);
    }

    void radarFrame(QPoint dot) {
        BitBlt(radarWork, 0, 0, kRadarWidth, kRadarHeight, radarMain, 0, 0, SRCCOPY);
        BitBlt(radarWork, dot.x(), dot.y(), kDotSize, kDotSize, dotStore, 0, 0, SRCCOPY);
        BitBlt(*radarBox, 0, 0, kRadarWidth, kRadarHeight, radarWork, 0, 0, SRCCOPY);
    }

    Server server;
    // The stores outlive the window: the boxes let go of their memory as
    // they go.
    Picture track{kCanvasWidth, kCanvasHeight};
    Picture canvas{kCanvasWidth, kCanvasHeight};
    Picture view{kViewWidth, kViewHeight};
    Picture sprites{kSpriteWidth, 2 * kSpriteHeight};
    Picture radarMain{kRadarWidth, kRadarHeight};
    Picture radarWork{kRadarWidth, kRadarHeight};
    Picture dotStore{kDotSize, kDotSize, kDotColour};
    std::unique_ptr<QWidget> window;
    PictureBox* trackBox = nullptr;
    PictureBox* radarBox = nullptr;
    QRect viewArea, radarArea;
};

// The window moves over the canvas (to its far corner, one pixel back from
// it, and home again), each frame with the sprite somewhere else and the
// radar dot moved. Sprites of earlier frames lie where later windows see the
// canvas, so one left on it shows.
TEST_F(DirectScreen, TrackBoxShowsTheCanvasPartAtEachPlace) {
    struct Step {
        QPoint at, sprite, dot;
    };
    const Step steps[] = {
        {{0, 0}, {300, 320}, {2, 2}},        {{137, 291}, {20, 30}, {47, 61}},
        {{500, 800}, {452, 360}, {95, 115}}, {{499, 799}, {0, 0}, {0, 115}},
        {{0, 0}, {230, 180}, {95, 0}},
    };
    for (const Step& s : steps) {
        const std::string what =
            "window at (" + std::to_string(s.at.x()) + ", " + std::to_string(s.at.y()) + ")";
        SCOPED_TRACE(what);
        trackFrame(s.at, s.sprite);
        if (HasFatalFailure()) return;
        radarFrame(s.dot);
        ASSERT_TRUE(screenShows(viewArea, expectedView(s.at, s.sprite))) << "the track box";
        ASSERT_TRUE(screenShows(radarArea, expectedRadar(s.dot))) << "the radar box";
    }
}

// The radar-like box alone: frames of a plain store, the track box left as
// it was exposed.
TEST_F(DirectScreen, PlainStoreBoxShowsEachFrame) {
    for (const QPoint dot : {QPoint(0, 0), QPoint(48, 57), QPoint(95, 115)}) {
        SCOPED_TRACE("dot at (" + std::to_string(dot.x()) + ", " + std::to_string(dot.y()) + ")");
        radarFrame(dot);
        ASSERT_TRUE(screenShows(radarArea, expectedRadar(dot))) << "the radar box";
        ASSERT_TRUE(screenShows(viewArea, expectedView(QPoint(0, 0), std::nullopt)))
            << "the track box";
    }
}

// The frame is composed in the memory the server reads, with no copy of its
// own: the canvas the track box shows a window of, and the radar's store,
// lie in the shared memory, before and after frames.
TEST_F(DirectScreen, StoresAreComposedInTheMemoryTheServerReads) {
    // Where drawing on each store goes.
    const auto drawnAt = [](Picture& store) { return store.mutableImage().constBits(); };
    EXPECT_TRUE(inSharedMemory(drawnAt(canvas))) << "the track's canvas";
    EXPECT_TRUE(inSharedMemory(drawnAt(view))) << "the window onto it";
    EXPECT_TRUE(inSharedMemory(drawnAt(radarWork))) << "the radar's store";
    trackFrame(QPoint(137, 291), QPoint(20, 30));
    radarFrame(QPoint(47, 61));
    EXPECT_TRUE(inSharedMemory(drawnAt(canvas))) << "the track's canvas, later";
    EXPECT_TRUE(inSharedMemory(drawnAt(radarWork))) << "the radar's store, later";
}

// A frame's puts (the track box, then the radar) leave when its last is
// made, not only when the event loop next sleeps: a game that goes on
// drawing without returning to the loop still has its frame shown.
TEST_F(DirectScreen, AFramesPutsLeaveAtItsLastPutWithoutTheEventLoop) {
    radarWork.mutableImage();  // the radar's buffer read, nothing left unsent
    trackFrame(QPoint(500, 800), QPoint(452, 360));
    if (HasFatalFailure()) return;
    radarFrame(QPoint(95, 115));
    EXPECT_TRUE(screenShows(viewArea, expectedView(QPoint(500, 800), QPoint(452, 360)), false))
        << "the track box";
    EXPECT_TRUE(screenShows(radarArea, expectedRadar(QPoint(95, 115)), false)) << "the radar box";
}

// Two frames of one box in a row, with no event loop between and the other
// box not drawn: the second waits for the server to have read the first,
// which it must first have been sent.
TEST_F(DirectScreen, TwoFramesOfOneBoxInARowDoNotHang) {
    {
        HangGuard guard("a second frame of the radar box in a row");
        radarFrame(QPoint(0, 0));
        radarFrame(QPoint(48, 57));
    }
    EXPECT_TRUE(screenShows(radarArea, expectedRadar(QPoint(48, 57)))) << "the radar box";
}

// Drawing on a store whose frame was just put waits until the server has
// read it: what is drawn next never shows in the frame before it.
TEST_F(DirectScreen, DrawingAfterAPutWaitsUntilTheServerHasReadTheFrame) {
    radarWork.mutableImage();
    radarFrame(QPoint(10, 10));
    {
        HangGuard guard("drawing after a put");
        // The next frame's first drawing, never put on the box.
        BitBlt(radarWork, 0, 0, kRadarWidth, kRadarHeight, radarMain, 0, 0, SRCCOPY);
        BitBlt(radarWork, 60, 70, kDotSize, kDotSize, dotStore, 0, 0, SRCCOPY);
    }
    EXPECT_TRUE(screenShows(radarArea, expectedRadar(QPoint(10, 10)))) << "the radar box";
}

}  // namespace

int main(int argc, char** argv) {
    // The direct path exists only on an X server.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("VD_NO_DIRECT_PRESENT");
    {
        Server server;
        if (!server.connected()) {
            std::fprintf(stderr, "direct_screen_test: no X server at DISPLAY\n");
            return 1;
        }
        if (!server.hasExtension("MIT-SHM")) {
            std::printf("SKIPPED: the X server has no MIT-SHM extension (no direct path)\n");
            return 77;
        }
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
