// Pictures decoded on the preloader's worker: equal to a decode on the asking
// thread in pixels and format, handed over once, waited for only when not
// ready, a missing one null; without a running preloader loadPicture reads
// the picture itself.
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/picture_preloader.h"
#include "support/fresh_process.h"

namespace {

using platform::PicturePreloader;
using platform::PreloadPicture;

// A picture whose every pixel differs from its neighbours, with some
// transparency where the format has it.
QImage pattern(int w, int h, QImage::Format format) {
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y,
                         qRgba((x * 37 + y) & 0xFF, (y * 11) & 0xFF, (x ^ y) & 0xFF,
                               x % 3 == 0 ? 0x80 : 0xFF));
    return img.convertToFormat(format);
}

class PreloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // PNGs as they come: opaque colour, colour with alpha, a palette.
        ASSERT_TRUE(pattern(64, 40, QImage::Format_RGB32).save(path("opaque")));
        ASSERT_TRUE(pattern(32, 32, QImage::Format_ARGB32).save(path("alpha")));
        ASSERT_TRUE(pattern(17, 9, QImage::Format_RGB32)
                        .convertToFormat(QImage::Format_Indexed8)
                        .save(path("palette")));
    }
    QString path(const char* name) const { return dir.filePath(QString(name) + ".png"); }

    QTemporaryDir dir;
};

bool samePicture(const QImage& a, const QImage& b) {
    return a.format() == b.format() && a.size() == b.size() && a == b;
}

// Waits (without a time limit of its own) until cond holds; fails the test
// after a generous deadline instead of hanging it.
template <class Cond>
bool eventually(Cond cond) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(PreloaderTest, HandsOverWhatADecodeHereGivesInPixelsAndFormat) {
    struct Case {
        const char* name;
        QImage::Format format;
    } cases[] = {{"opaque", QImage::Format_Invalid},
                 {"opaque", QImage::Format_RGB32},
                 {"alpha", QImage::Format_Invalid},
                 {"alpha", QImage::Format_RGB32},
                 {"palette", QImage::Format_Invalid},
                 {"palette", QImage::Format_RGB32},
                 {"alpha", QImage::Format_ARGB32_Premultiplied}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " format " + std::to_string(int(c.format)));
        QImage direct(path(c.name));
        if (c.format != QImage::Format_Invalid) direct = direct.convertToFormat(c.format);
        ASSERT_FALSE(direct.isNull());
        {
            PicturePreloader preloader({{path(c.name), c.format}});
            std::optional<QImage> taken = preloader.take(path(c.name));
            ASSERT_TRUE(taken.has_value());
            EXPECT_TRUE(samePicture(*taken, direct));
        }
        {
            // Through the running preloader, as the windows ask.
            PicturePreloader preloader({{path(c.name), c.format}});
            EXPECT_TRUE(samePicture(platform::loadPicture(path(c.name), c.format), direct));
            EXPECT_FALSE(preloader.take(path(c.name)).has_value());  // it was the preloader's
        }
        // And with none running.
        EXPECT_TRUE(samePicture(platform::loadPicture(path(c.name), c.format), direct));
    }
}

// The worker is held on the second picture: asking for it waits until it is
// decoded and returns it.
TEST_F(PreloaderTest, AskingBeforeTheWorkerReachedAPictureWaitsForIt) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    PicturePreloader preloader({{path("opaque")}, {path("alpha")}, {path("palette")}},
                               [&](const QString& p) {
                                   // A generous deadline: a fault fails instead of hanging.
                                   if (p == path("alpha"))
                                       released.wait_for(std::chrono::seconds(60));
                                   return QImage(p);
                               });
    ASSERT_TRUE(samePicture(*preloader.take(path("opaque")), QImage(path("opaque"))));
    const int before = preloader.waits();  // the first may have been waited for too

    std::future<std::optional<QImage>> asked =
        std::async(std::launch::async, [&] { return preloader.take(path("alpha")); });
    ASSERT_TRUE(eventually([&] { return preloader.waits() == before + 1; }));
    EXPECT_EQ(asked.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    release.set_value();
    std::optional<QImage> taken = asked.get();
    ASSERT_TRUE(taken.has_value());
    EXPECT_TRUE(samePicture(*taken, QImage(path("alpha"))));
    EXPECT_TRUE(samePicture(*preloader.take(path("palette")), QImage(path("palette"))));
}

TEST_F(PreloaderTest, MissingPictureIsNullInItsTurnAndTheNextStillComes) {
    const QString missing = dir.filePath("missing.png");
    const QString damaged = dir.filePath("damaged.png");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG\r\n\x1a\n not really");
    }
    PicturePreloader preloader(
        {{missing, QImage::Format_RGB32}, {damaged}, {path("opaque"), QImage::Format_RGB32}});
    for (const QString& p : {missing, damaged}) {
        std::optional<QImage> taken = preloader.take(p);
        ASSERT_TRUE(taken.has_value());
        EXPECT_TRUE(taken->isNull());
    }
    EXPECT_TRUE(samePicture(platform::loadPicture(path("opaque"), QImage::Format_RGB32),
                            QImage(path("opaque")).convertToFormat(QImage::Format_RGB32)));
    // Not in the list, with a preloader running: read here, still null.
    EXPECT_TRUE(platform::loadPicture(dir.filePath("other.png")).isNull());
}

// Each picture is decoded once and handed over once: a second ask gets
// nothing from the preloader, and loadPicture then reads the picture anew.
TEST_F(PreloaderTest, EachPictureIsHandedOverOnce) {
    std::mutex m;
    std::map<QString, int> decodes;
    std::optional<QImage> first;
    {
        PicturePreloader preloader({{path("opaque")}, {path("alpha")}}, [&](const QString& p) {
            std::lock_guard lock(m);
            ++decodes[p];
            QImage img(p);
            img.setPixel(0, 0, qRgb(1, 2, 3));  // marks the preloader's copy
            return img;
        });
        first = preloader.take(path("alpha"));
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->pixel(0, 0), qRgb(1, 2, 3));
        // The picture handed over is the asker's alone: the preloader keeps
        // no copy.
        EXPECT_TRUE(first->isDetached());
        EXPECT_FALSE(preloader.take(path("alpha")).has_value());
        const QImage again = platform::loadPicture(path("alpha"));
        EXPECT_TRUE(samePicture(again, QImage(path("alpha"))));

        EXPECT_EQ(platform::loadPicture(path("opaque")).pixel(0, 0), qRgb(1, 2, 3));
        EXPECT_NE(platform::loadPicture(path("opaque")).pixel(0, 0), qRgb(1, 2, 3));
        EXPECT_FALSE(preloader.take(path("opaque")).has_value());
    }
    EXPECT_EQ(decodes[path("opaque")], 1);
    EXPECT_EQ(decodes[path("alpha")], 1);
}

// Gone before the worker came to the end of its list, or with pictures never
// asked for: the worker stops and joins, and loadPicture reads for itself.
TEST_F(PreloaderTest, EndsWhateverTheWorkerHadReached) {
    std::atomic<int> decoded{0};
    {
        std::vector<PreloadPicture> many(200, PreloadPicture{path("opaque")});
        PicturePreloader preloader(std::move(many), [&](const QString& p) {
            ++decoded;
            return QImage(p);
        });
    }
    EXPECT_LE(decoded.load(), 200);
    {
        PicturePreloader preloader({{path("alpha")}, {path("palette")}});
        ASSERT_TRUE(preloader.take(path("alpha")).has_value());
    }
    EXPECT_TRUE(samePicture(platform::loadPicture(path("palette")), QImage(path("palette"))));
}

}  // namespace

namespace {

// The image-format plugins mapped into this process.
int imagePluginsLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(maps.readAll().count("/plugins/imageformats/"));
}

}  // namespace

// A picture is read in the format its name ends with, pixel for pixel as a
// plain read gives it, without Qt's image plugins ever being loaded; a name
// without that format's content, or without a suffix, reads as null.
TEST(ReadPicture, ReadsItsOwnFormatWithoutLoadingAnyImagePlugin) {
    vdtest::inFreshProcess([] {
        // Copies of a built picture: writing one would load the plugins.
        QTemporaryDir dir;
        const QString source = QStringLiteral(VD_BINARY_DIR "/assets/art/png/title_picture.png");
        const QString png = dir.filePath(QStringLiteral("a.png"));
        const QString upper = dir.filePath(QStringLiteral("b.PNG"));
        const QString bare = dir.filePath(QStringLiteral("c"));
        const bool saved =
            QFile::copy(source, png) && QFile::copy(source, upper) && QFile::copy(source, bare);
        const int before = imagePluginsLoaded();
        const QImage got = platform::readPicture(png);
        const QImage gotUpper = platform::readPicture(upper);
        const QImage gotBare = platform::readPicture(bare);
        const int after = imagePluginsLoaded();
        const QImage want = QImage(source).convertToFormat(QImage::Format_ARGB32);
        std::string p;
        if (!saved) p += "the pictures could not be written\n";
        if (got.convertToFormat(QImage::Format_ARGB32) != want) p += "a.png differs\n";
        if (gotUpper.convertToFormat(QImage::Format_ARGB32) != want) p += "b.PNG differs\n";
        if (!gotBare.isNull()) p += "a picture without a suffix was read\n";
        if (before != 0 || after != 0)
            p += "image plugins mapped: " + std::to_string(before) + " before, " +
                 std::to_string(after) + " after\n";
        return p;
    });
}

TEST(ReadPicture, ContentOfAnotherFormatReadsAsNull) {
    QTemporaryDir dir;
    const QString named = dir.filePath(QStringLiteral("really_a_png.bmp"));
    ASSERT_TRUE(pattern(8, 8, QImage::Format_RGB32).save(named, "PNG"));
    EXPECT_TRUE(platform::readPicture(named).isNull());
    EXPECT_TRUE(platform::readPicture(dir.filePath(QStringLiteral("missing.png"))).isNull());
}
