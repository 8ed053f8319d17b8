/*
 * Drives the launcher window frmMain with simulated pointer moves and clicks. Sound and
 * message-box requests are captured by handlers, and the application path points at a scratch
 * folder. Tile rectangles in twips from kTiles are turned into pixels and checked against the
 * picture widgets. A tile lights up only when the pointer arrives from bare background, which
 * RolloverArmed records; a tile or button visit clears it and the background sets it again. Clicks
 * try to start a program below the application folder and report a failure in a box, and the tile
 * table and help text are also checked alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <memory>

#include "launcher/frm_main.h"
#include "launcher/help_text.h"
#include "launcher/tile_table.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/snd_play_sound.h"
#include "tools/launchersfx/launcher_sounds.h"

using launcher::kTileCount;
using launcher::kTiles;

namespace {

// Twips per pixel; pixels() divides every twip coordinate by it.
constexpr int kTw = 15;

// Integer division truncates, so for example a left of 105 twips becomes 7 pixels.
QRect pixels(const launcher::TwipsRect& r) {
    return QRect(r.left / kTw, r.top / kTw, r.width / kTw, r.height / kTw);
}

// Points of bare background: left of the second row, and below the title.
const QPoint kBackground(5, 300);
const QPoint kBackground2(320, 92);

// Counts paint events of the widgets it watches.
struct PaintCounter : QObject {
    // Counts each paint event and returns false, so the widget still paints.
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Mode 0755 or 0644 lets a test make a game that runs or one that may not be executed.
void writeScript(const QString& path, const QByteArray& text, bool executable) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    chmod(path.toLocal8Bit().constData(), executable ? 0755 : 0644);
}

// Polls every 10 ms and returns false once more than ms milliseconds pass without the file
// appearing.
bool waitForFile(const QString& path, int ms) {
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(path)) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(10);
    }
    return true;
}

// Each test gets a fresh shown window over an empty folder. sounds and boxes record every request
// in order, and the box handler answers OK at once so no box blocks.
class LauncherWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::vector<std::string> sounds;
    std::vector<platform::MsgBoxRequest> boxes;
    std::unique_ptr<frmMain> form;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        platform::setAppPathForTesting(dir.path().toStdString());
        // Every launcher sound must be asked for asynchronously.
        platform::setSndPlaySoundHandler([this](const std::string& name, unsigned flags) {
            EXPECT_EQ(flags, platform::SND_ASYNC);
            sounds.push_back(name);
        });
        platform::setMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
            boxes.push_back(r);
            return static_cast<int>(platform::vbOK);
        });
        form = std::make_unique<frmMain>();
        form->show();
        // Mouse moves only reach the window once it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override {
        // The form is destroyed first, so it never outlives the handlers that write into this
        // fixture.
        form.reset();
        platform::setSndPlaySoundHandler({});
        platform::setMsgBoxHandler({});
        platform::setAppPathForTesting("");
    }

    std::string folder() const { return form->AppFolder; }
    void moveTo(QPoint p) { QTest::mouseMove(form.get(), p); }
    // A click goes to the control under the pointer, as the window system
    // would deliver it.
    void clickAt(QPoint p) {
        // With no child under the point the form itself takes the click. The point is mapped into
        // the receiver's own coordinates.
        QWidget* w = form->childAt(p);
        if (!w) w = form.get();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(form.get(), p));
    }
    // The centre, in window pixels, of the tile's normal picture.
    QPoint tileCentre(int i) const {
        return pixels(kTiles[static_cast<size_t>(i)].normal).center();
    }
    // highlighted() needs the highlighted image visible and the normal one hidden, and normal()
    // needs the reverse. So a tile showing both or neither fails both checks.
    bool highlighted(int i) const {
        return form->highlightedImages[static_cast<size_t>(i)]->isVisibleTo(form.get()) &&
               !form->normalImages[static_cast<size_t>(i)]->isVisibleTo(form.get());
    }
    bool normal(int i) const {
        return !form->highlightedImages[static_cast<size_t>(i)]->isVisibleTo(form.get()) &&
               form->normalImages[static_cast<size_t>(i)]->isVisibleTo(form.get());
    }
    int highlightedCount() const {
        int n = 0;
        for (int i = 0; i < kTileCount; ++i) n += highlighted(i) ? 1 : 0;
        return n;
    }
};

}  // namespace

// The window opens armed, so the very first move onto a tile lights it. AppFolder is the
// application path with one backslash appended.
TEST_F(LauncherWindow, OpensArmedWithEveryTileNormalAndTheHelpHidden) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Brimvale"));
    EXPECT_EQ(form->geometry(), QRect(3, 22, 635, 455));
    EXPECT_EQ(form->RolloverArmed, 1);
    for (int i = 0; i < kTileCount; ++i) EXPECT_TRUE(normal(i)) << kTiles[i].word;
    EXPECT_FALSE(form->txtHelp->isVisible());
    EXPECT_TRUE(form->imgHelp->isVisible());
    EXPECT_TRUE(form->imgExit->isVisible());
    EXPECT_EQ(form->imgHelp->geometry(), QRect(7, 7, 62, 37));
    EXPECT_EQ(form->imgExit->geometry(), QRect(571, 7, 62, 37));
    EXPECT_EQ(form->txtHelp->geometry(), QRect(13, 98, 613, 358));
    EXPECT_FALSE(form->windowIcon().isNull());
    EXPECT_EQ(folder(), dir.path().toStdString() + "\\");
}

// Runs each test once for every tile index from 0 to kTileCount-1, named by the tile's word.
class EachTile : public LauncherWindow, public ::testing::WithParamInterface<int> {};

// The pictures are named img<word>1 and img<word>2 and sized to their images. Only the highlighted
// one carries the bitmap cursor, with its hot spot at (6, 0).
TEST_P(EachTile, ImagesLieAtTheirRectanglesAndAreAsLargeAsTheirPictures) {
    const int i = GetParam();
    const launcher::TileRow& row = kTiles[static_cast<size_t>(i)];
    auto* n = form->normalImages[static_cast<size_t>(i)];
    auto* h = form->highlightedImages[static_cast<size_t>(i)];
    EXPECT_EQ(n->objectName().toStdString(), std::string("img") + row.word + "1");
    EXPECT_EQ(h->objectName().toStdString(), std::string("img") + row.word + "2");
    EXPECT_EQ(n->geometry(), pixels(row.normal));
    EXPECT_EQ(h->geometry(), pixels(row.highlighted));
    EXPECT_EQ(n->picture().size(), n->size());
    EXPECT_EQ(h->picture().size(), h->size());
    EXPECT_EQ(n->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(h->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(h->cursor().hotSpot(), QPoint(6, 0));
}

// A visit from the background lights one tile, disarms, and plays ROLLOVER.WAV once. Moves over
// the larger highlighted picture then do nothing until the background re-arms.
TEST_P(EachTile, ComingFromTheBackgroundHighlightsOnceWithOneSound) {
    const int i = GetParam();
    const std::string rollover = folder() + "ROLLOVER.WAV";
    moveTo(kBackground);
    moveTo(tileCentre(i));
    EXPECT_TRUE(highlighted(i));
    EXPECT_EQ(highlightedCount(), 1);
    EXPECT_EQ(form->RolloverArmed, 0);
    EXPECT_EQ(sounds, std::vector<std::string>{rollover});

    // Moves over the highlighted picture, also on its wider rim, do nothing.
    const QRect h = pixels(kTiles[static_cast<size_t>(i)].highlighted);
    moveTo(tileCentre(i) + QPoint(3, 2));
    moveTo(h.topLeft() + QPoint(2, 2));
    moveTo(h.bottomRight() - QPoint(2, 2));
    EXPECT_TRUE(highlighted(i));
    EXPECT_EQ(sounds.size(), 1u);

    // Back on the background the tile returns; coming back sounds again.
    moveTo(kBackground2);
    EXPECT_TRUE(normal(i));
    EXPECT_EQ(form->RolloverArmed, 1);
    moveTo(tileCentre(i));
    EXPECT_TRUE(highlighted(i));
    EXPECT_EQ(sounds, (std::vector<std::string>{rollover, rollover}));
}

// The click plays BUTCLICK.WAV and, with no game in the folder, shows one box with the tile's
// word, style 48 and the failure title. The highlight and the disarmed state stay as they were.
TEST_P(EachTile, FailedStartShowsTheTitledExclamationBoxAndChangesNothing) {
    const int i = GetParam();
    moveTo(kBackground);
    moveTo(tileCentre(i));
    ASSERT_TRUE(highlighted(i));
    sounds.clear();
    clickAt(tileCentre(i));  // on the highlighted picture
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt.toStdString(), std::string(kTiles[i].word) + " game not opened");
    EXPECT_EQ(boxes[0].style, 48);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Program Execution Failed"));
    EXPECT_EQ(sounds, std::vector<std::string>{folder() + "BUTCLICK.WAV"});
    EXPECT_TRUE(highlighted(i));
    EXPECT_EQ(form->RolloverArmed, 0);
    EXPECT_TRUE(form->isVisible());

    // The normal picture, reached disarmed (straight from a button), starts
    // the same game.
    moveTo(kBackground);
    moveTo(form->imgHelp->geometry().center());
    moveTo(tileCentre(i));
    ASSERT_TRUE(normal(i));
    clickAt(tileCentre(i));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].prompt, boxes[0].prompt);
    EXPECT_TRUE(normal(i));
}

INSTANTIATE_TEST_SUITE_P(Tiles, EachTile, ::testing::Range(0, kTileCount),
                         [](const auto& info) { return std::string(kTiles[info.param].word); });

// All differences are in twips; 105 is 7 pixels. Zampo's highlight reaches only 90 to the left,
// and Tormuth's and Hexomur's reach 120 to the right and below.
TEST(TileTable, HighlightsReachSevenPixelsBeyondTheNormalPictureSaveThreeTiles) {
    for (const auto& row : kTiles) {
        const std::string word = row.word;
        const int left = row.normal.left - row.highlighted.left;
        const int top = row.normal.top - row.highlighted.top;
        const int right =
            (row.highlighted.left + row.highlighted.width) - (row.normal.left + row.normal.width);
        const int bottom =
            (row.highlighted.top + row.highlighted.height) - (row.normal.top + row.normal.height);
        EXPECT_EQ(left, word == "Zampo" ? 90 : 105) << word;
        EXPECT_EQ(top, 105) << word;
        const bool wide = word == "Tormuth" || word == "Hexomur";
        EXPECT_EQ(right, wide ? 120 : 105) << word;
        EXPECT_EQ(bottom, wide ? 120 : 105) << word;
    }
}

// Every highlight stays at least 105 twips from every other tile's normal picture, and normal
// pictures stay at least 210 apart. So there is bare background between any two tiles.
TEST(TileTable, BareBackgroundSeparatesEveryTileFromTheOthers) {
    // The widest strip of background between two rectangles, in twips.
    auto gap = [](const launcher::TwipsRect& a, const launcher::TwipsRect& b) {
        // The largest of the four side gaps is positive only when the rectangles are apart on some
        // axis; overlapping ones give zero or less.
        return std::max({b.left - (a.left + a.width), a.left - (b.left + b.width),
                         b.top - (a.top + a.height), a.top - (b.top + b.height)});
    };
    for (int i = 0; i < kTileCount; ++i)
        for (int j = 0; j < kTileCount; ++j) {
            if (i == j) continue;
            EXPECT_GE(gap(kTiles[i].highlighted, kTiles[j].normal), 105)
                << kTiles[i].word << " / " << kTiles[j].word;
            EXPECT_GE(gap(kTiles[i].normal, kTiles[j].normal), 210)
                << kTiles[i].word << " / " << kTiles[j].word;
        }
}

// Paths are relative to AppFolder and keep their backslashes.
TEST(TileTable, PathsAndMessagesFollowTheTitles) {
    EXPECT_STREQ(kTiles[6].path, "VINDO\\VINDREL.EXE");
    EXPECT_STREQ(kTiles[5].path, "FESK97\\FESKARN.EXE");
    EXPECT_STREQ(kTiles[7].path, "PLINDS\\PLINDOR.EXE");
    EXPECT_STREQ(kTiles[9].path, "KELVARO\\KELVA.EXE");
    EXPECT_EQ(launcher::failureMessage(kTiles[0]), "Mondrith game not opened");
}

// A disarmed move from one tile onto another leaves the new tile normal and the old one lit with
// no second sound. Only crossing the background clears the highlight.
TEST_F(LauncherWindow, JumpingStraightFromTileToTileNeitherHighlightsNorSounds) {
    const int vindrel = 6, feskarn = 5;
    moveTo(kBackground);
    moveTo(tileCentre(vindrel));
    ASSERT_TRUE(highlighted(vindrel));
    moveTo(tileCentre(feskarn));  // no move over the background in between
    EXPECT_TRUE(normal(feskarn));
    EXPECT_TRUE(highlighted(vindrel));
    EXPECT_EQ(sounds.size(), 1u);
    moveTo(kBackground);
    EXPECT_EQ(highlightedCount(), 0);
}

// The buttons keep their picture while hovered and play ROLLOVER.WAV once per visit. Like a tile
// visit, they disarm the tiles.
TEST_F(LauncherWindow, ButtonsSoundOnceAVisitAndKeepTheirPictures) {
    const QImage helpFace = form->imgHelp->picture();
    const QPoint help = form->imgHelp->geometry().center();
    const QPoint exit = form->imgExit->geometry().center();
    const std::string rollover = folder() + "ROLLOVER.WAV";
    moveTo(kBackground2);
    moveTo(help);
    moveTo(help + QPoint(5, 3));
    moveTo(help - QPoint(5, 3));
    EXPECT_EQ(sounds, std::vector<std::string>{rollover});
    EXPECT_EQ(form->imgHelp->picture(), helpFace);
    EXPECT_EQ(form->RolloverArmed, 0);
    moveTo(kBackground2);
    moveTo(exit);
    moveTo(exit + QPoint(4, 4));
    EXPECT_EQ(sounds, (std::vector<std::string>{rollover, rollover}));
    // A button's visit also disarms the tiles until the background is crossed.
    moveTo(tileCentre(3));
    EXPECT_TRUE(normal(3));
    EXPECT_EQ(form->imgHelp->cursor().shape(), Qt::BitmapCursor);
}

// The help text covers some tile centres, so only centres inside the text are tried. Moves and
// clicks there reach the text, not the tiles, so nothing lights, sounds or starts.
TEST_F(LauncherWindow, HelpButtonTogglesAReadOnlyTextOverTheTiles) {
    const QPoint help = form->imgHelp->geometry().center();
    moveTo(kBackground2);
    moveTo(help);
    clickAt(help);
    EXPECT_TRUE(form->txtHelp->isVisible());
    EXPECT_TRUE(form->txtHelp->isReadOnly());
    EXPECT_EQ(sounds.back(), folder() + "BUTCLICK.WAV");
    const size_t heard = sounds.size();

    // Over the text no handler runs: no tile lights up, the background does
    // not re-arm, and clicks start nothing.
    for (int i = 0; i < kTileCount; ++i) {
        const QPoint c = tileCentre(i);
        if (!form->txtHelp->geometry().contains(c)) continue;
        moveTo(c);
        clickAt(c);
    }
    EXPECT_EQ(form->RolloverArmed, 0);
    EXPECT_EQ(highlightedCount(), 0);
    EXPECT_EQ(sounds.size(), heard);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(form->txtHelp->toPlainText().left(13), QStringLiteral("BRIMVALE HELP"));

    // A second click hides the text, and tiles respond again once the background is crossed.
    clickAt(help);
    EXPECT_FALSE(form->txtHelp->isVisible());
    moveTo(kBackground);
    moveTo(tileCentre(6));
    EXPECT_TRUE(highlighted(6));
}

// Setting an image to the visibility it already has must not repaint: twenty background moves
// paint nothing, while a move onto a tile does.
TEST_F(LauncherWindow, SettingImagesToTheirVisibilityRepaintsNothing) {
    QCoreApplication::processEvents();
    PaintCounter counter;
    for (auto* img : form->normalImages) img->installEventFilter(&counter);
    for (auto* img : form->highlightedImages) img->installEventFilter(&counter);
    for (int k = 0; k < 20; ++k) {
        moveTo(kBackground + QPoint(0, k));
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(counter.paints, 0);
    moveTo(tileCentre(2));
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, 0);  // a real change does paint
}

// The exit click closes the window and also plays BUTCLICK.WAV.
TEST_F(LauncherWindow, ExitButtonSoundsAndClosesTheWindow) {
    clickAt(form->imgExit->geometry().center());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(sounds.back(), folder() + "BUTCLICK.WAV");
}

// The script sits at VINDO/vindrel, not at the table's literal VINDO\VINDREL.EXE, and must still
// be found. It records its argument count and its working folder.
TEST_F(LauncherWindow, StartsTheGameBelowItsFolderAndStaysOpen) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("VINDO")));
    const QString marker = dir.filePath(QStringLiteral("started"));
    writeScript(dir.filePath(QStringLiteral("VINDO/vindrel")),
                "#!/bin/sh\necho \"$# $PWD\" > '" + marker.toLocal8Bit() + "'\n", true);
    moveTo(kBackground);
    moveTo(tileCentre(6));
    clickAt(tileCentre(6));
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(waitForFile(marker, 5000));
    // Gives the script time to finish writing once the file exists.
    QThread::msleep(50);
    QFile f(marker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // No arguments, and the launcher's own current folder.
    EXPECT_EQ(f.readAll().trimmed(), "0 " + QDir::currentPath().toLocal8Bit());
    EXPECT_TRUE(highlighted(6));
    EXPECT_TRUE(form->isVisible());
}

// A file at the exact path but without execute permission gets the same failure box as a missing
// game.
TEST_F(LauncherWindow, AGameThatMayNotRunIsReportedLikeAMissingOne) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("VINDO")));
    writeScript(dir.filePath(QStringLiteral("VINDO/VINDREL.EXE")), "#!/bin/sh\n", false);
    form->imgTile_Click(6);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("Vindrel game not opened"));
}

// A double click still makes just one start attempt: one box and one BUTCLICK.WAV.
TEST_F(LauncherWindow, ADoubleClickOnATileStartsItsGameOnce) {
    // No game is on the scratch disc, so each start shows the failure box.
    moveTo(kBackground);
    moveTo(tileCentre(6));
    ASSERT_TRUE(highlighted(6));
    sounds.clear();
    // Sent to the window handle so it is delivered to the widget under the point.
    QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, tileCentre(6));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), folder() + "BUTCLICK.WAV"), 1);
}

// Wave files at 2 Hz in the launcher's folder would grow into gigabytes when
// converted: the real player refuses them, plays its default sound, and the
// window goes on lighting tiles and reporting starts.
TEST_F(LauncherWindow, SoundsAtTwoHertzPlayTheDefaultAndTheWindowGoesOn) {
    // 6200 samples at rate 2 are written under both sound names, and clearing the handler makes
    // the launcher use the real player.
    launchersfx::Wave slow;
    slow.rate = 2;
    slow.samples.assign(6200, 3000);
    const std::vector<uint8_t> bytes = launchersfx::encodeWav(slow);
    for (const char* name : {"ROLLOVER.WAV", "BUTCLICK.WAV"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    platform::setSndPlaySoundHandler({});
    // The queue may hold at most twice the default sound's size, which shows the slow files were
    // never queued whole.
    const uint32_t chime = static_cast<uint32_t>(platform::soundplayer::defaultSound().size() * 2);
    moveTo(kBackground);
    moveTo(tileCentre(0));
    EXPECT_TRUE(highlighted(0));
    EXPECT_LE(platform::soundplayer::queuedBytes(), chime);
    clickAt(tileCentre(0));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt.toStdString(), std::string(kTiles[0].word) + " game not opened");
    EXPECT_LE(platform::soundplayer::queuedBytes(), chime);
    moveTo(kBackground2);
    moveTo(tileCentre(1));
    EXPECT_TRUE(highlighted(1));
    EXPECT_TRUE(form->isVisible());
    // Closes the player so its queue does not outlive the test.
    platform::soundplayer::close();
}

// AppFolder ends in exactly one separator: the root "/" stays as it is, and any other path gets a
// backslash.
TEST(LauncherFolder, EndsInOneSeparatorAlsoAtTheRoot) {
    platform::setSndPlaySoundHandler([](const std::string&, unsigned) {});
    platform::setAppPathForTesting("/");
    {
        frmMain form;
        EXPECT_EQ(form.AppFolder, "/");
        EXPECT_EQ(form.AppFolder + kTiles[6].path, "/VINDO\\VINDREL.EXE");
    }
    platform::setAppPathForTesting("/games/disc");
    {
        frmMain form;
        EXPECT_EQ(form.AppFolder, "/games/disc\\");
    }
    platform::setAppPathForTesting("");
    platform::setSndPlaySoundHandler({});
}

// The text must open with a fixed heading block and use only CRLF pairs. It must have a starred
// part that mentions 640x480, then PROBLEMS ENCOUNTER with Q1 to Q5. Each answer follows one empty
// line after its question, and two empty lines come before every later question.
TEST(HelpText, FollowsItsOutlineWithWindowsLineBreaks) {
    const std::string text = launcher::helpText();
    // rfind starting at 0 can only match at position 0, so this checks a prefix.
    EXPECT_EQ(text.rfind("BRIMVALE HELP\r\n\r\nFor best performance:\r\n"
                         "Pentium 90 mHz or faster Processor\r\n16MB RAM\r\n"
                         "640x480 256 color SVGA\r\nWindows 95 or Greater\r\n"
                         "Windows compatible sound card\r\n",
                         0),
              0u);
    // Every line feed follows a carriage return and vice versa.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << i;
        }
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << i;
        }
    }
    size_t at = text.find("\r\n*");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(text.find("640x480", at), std::string::npos);
    at = text.find("\r\nPROBLEMS ENCOUNTER\r\n", at);
    ASSERT_NE(at, std::string::npos);
    for (int k = 1; k <= 5; ++k) {
        const std::string q = "\r\nQ" + std::to_string(k) + ":";
        const std::string a = "\r\n\r\nA" + std::to_string(k) + ":";
        const size_t qAt = text.find(q, at);
        ASSERT_NE(qAt, std::string::npos) << q;
        if (k > 1) {
            EXPECT_EQ(text.substr(qAt - 4, 4), "\r\n\r\n") << q;  // two empty lines
        }
        const size_t aAt = text.find(a, qAt);
        ASSERT_NE(aAt, std::string::npos) << a;
        // The first line feed after a question must be the one just before the answer's empty
        // line, so the question fits on one line.
        EXPECT_EQ(text.find('\n', qAt + 2), aAt + 1) << "question on one line";
        at = aAt;
    }
    EXPECT_NE(text.find("Small Font is needed to play this game"), std::string::npos);
    EXPECT_NE(text.find("ERROR: Can't Create Auto-Redraw Image"), std::string::npos);
    EXPECT_NE(text.find("NOEMS"), std::string::npos);
}
