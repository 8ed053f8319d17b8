// The high-score window: where it stands, and the table as it is printed on
// the rendered window (header line, rows, tab stops), reprinted when shown
// again; the OK button; the hooks through which the game shows it.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include "game/engine/engine_hooks.h"
#include "game/engine/game_state.h"
#include "game/engine/main_screen.h"
#include "game/frontend/data_folder.h"
#include "game/frontend/high_score_form.h"
#include "game/frontend/high_score_hooks.h"
#include "high_scores_fixture.h"
#include "platform/files.h"

using namespace vindrel;
using namespace vindrel::hstest;

namespace {

// Pixels of an RGB32 image read back as 0xFFRRGGBB, so the colours include the opaque alpha byte
// to compare equal to them.
constexpr QRgb kRed = 0xFFFF0000u, kYellow = 0xFFFFFF00u;

// Finds what was printed by comparing the grabbed window with the bare background art pixel by
// pixel. Text lines and tab columns are placed from the form's own textHeight and columnWidth.
class HighScoreWindowTest : public HighScoreTest {
protected:
    // The RGB32 grab has the same format as bare(), so pixels can be compared directly.
    QImage shown() {
        showHighScoreWindow();
        High_Score_Form& f = High_Score_Form::instance();
        return f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The window with nothing printed: its picture.
    static QImage bare() {
        QImage pic(QStringLiteral(":/art/hiscore_back.png"));
        // Cropped to 451 x 275, the client size checked below, so each pixel lines up with the
        // same pixel of a grabbed window.
        return pic.convertToFormat(QImage::Format_RGB32).copy(0, 0, 451, 275);
    }
    // Pixels that printing changed, inside a rectangle, of one colour (0: any).
    static int ink(const QImage& img, const QRect& r, QRgb colour = 0) {
        const QImage pic = bare();
        int n = 0;
        // Clipped to the image, so a rectangle that runs past the right edge only counts the
        // pixels that exist.
        const QRect in = r.intersected(img.rect());
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x) {
                const QRgb px = img.pixel(x, y);
                // A pixel counts only where it differs from the background. ink(r) minus ink(r,
                // colour) therefore counts changed pixels of any other colour.
                if (px != pic.pixel(x, y) && (colour == 0 || px == colour)) ++n;
            }
        return n;
    }
    // Scans column by column from the left, so the first hit is the smallest x. A pixel that is
    // already that colour in the background is not counted, and -1 means no ink was found.
    static int leftmostInk(const QImage& img, const QRect& r, QRgb colour) {
        const QImage pic = bare();
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (img.pixel(x, y) == colour && pic.pixel(x, y) != colour) return x;
        return -1;
    }
    QRect line(int n) const {  // text line n, from 1
        const int h = High_Score_Form::instance().textHeight();
        return QRect(0, (n - 1) * h, 451, h);
    }
    // Column 1 is at x 0, and column 40 is 39 column widths in.
    int column(int n) const { return (n - 1) * High_Score_Form::instance().columnWidth(); }
    // The bare window with row 1 of the table as the old Print would have
    // put it, glyph for glyph.
    QImage firstRowAsPrinted(const QString& name, const QString& points, const QString& level,
                             const QString& stage) const {
        High_Score_Form& f = High_Score_Form::instance();
        QImage expected = bare();
        QPainter p(&expected);
        // With antialiasing off, the glyphs are drawn only in pure yellow, so the result can match
        // the window bit for bit.
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(f.font());
        p.setPen(QColor(kYellow));
        const int base = line(8).top() + QFontMetrics(f.font()).ascent();
        p.drawText(25, base, QStringLiteral(" 1. ") + name);
        p.drawText(column(40), base, points);
        p.drawText(column(50), base, level);
        p.drawText(column(63), base, stage);
        return expected;
    }
};

TEST_F(HighScoreWindowTest, StandsFixedWithoutCaptionWhereItWasPlaced) {
    High_Score_Form& f = High_Score_Form::instance();
    EXPECT_EQ(f.leftTwips(), 1980);
    EXPECT_EQ(f.topTwips(), 1335);
    EXPECT_EQ(f.widthTwips(), 6855);
    EXPECT_EQ(f.heightTwips(), 4215);
    // 457 x 281 outside, less the single frame of 3 pixels a side.
    EXPECT_EQ(f.clientWidth(), 451);
    EXPECT_EQ(f.clientHeight(), 275);
    // 1980 / 15 = 132 and 1335 / 15 = 89, which is 15 twips a pixel. 6855 and 4215 give the 457 x
    // 281 outer size in the same way.
    EXPECT_EQ(f.pos(), QPoint(132, 89)) << "the outer edge at 1980, 1335 twips";
    EXPECT_FALSE(f.windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_EQ(f.Command1->text(), QStringLiteral("OK"));
    // The button's top at y 232 is where the table area ends in the row test.
    EXPECT_EQ(f.Command1->geometry(), QRect(192, 232, 57, 25));
    EXPECT_TRUE(f.font().bold());
    EXPECT_FALSE(f.isModal());
}

TEST_F(HighScoreWindowTest, HeaderIsTheSeventhLineInRedUnderlinedAtTheTabStops) {
    writeBytes(path("hspoints.dat"), tableBytes(tableOf({12345, 9, 8, 7, 6, 5, 4, 3, 2, 1})));
    const QImage img = shown();
    // Saved only so the picture can be inspected; no check reads the file.
    img.save(QStringLiteral(VD_BINARY_DIR "/highscores-window-test.png"));
    // Six empty lines: nothing printed above the header.
    EXPECT_EQ(ink(img, QRect(0, 0, 451, line(7).top())), 0);
    const QRect header = line(7);
    EXPECT_GT(ink(img, header, kRed), 0);
    // Every changed pixel in the header line is exactly red.
    EXPECT_EQ(ink(img, header) - ink(img, header, kRed), 0) << "the header is all red";
    EXPECT_EQ(ink(img, line(8), kRed), 0);
    // The underline begins at x 25 and breaks before each tab stop.
    EXPECT_EQ(leftmostInk(img, header, kRed), 25);
    for (int col : {40, 50, 63}) {
        // Inside the 4 pixels from each tab stop, the first red pixel is at the stop itself.
        EXPECT_EQ(leftmostInk(img, QRect(column(col), header.top(), 4, header.height()), kRed),
                  column(col))
            << "column " << col;
        // The 3 pixels just before each stop hold no ink at all, which is the break in the
        // underline.
        EXPECT_EQ(ink(img, QRect(column(col) - 3, header.top(), 3, header.height())), 0)
            << "column " << col;
    }
}

TEST_F(HighScoreWindowTest, RowsAreYellowFromXTwentyFiveWithTheirColumns) {
    auto t = tableOf({12345, 900, 800, 700, 600, 500, 400, 300, 200, 100});
    // Row 1 gets a real name and level 25, stage 3, so it can be compared with firstRowAsPrinted.
    t[0] = entry("ALPHA", 12345, 25, 3);
    writeBytes(path("hspoints.dat"), tableBytes(t));
    const QImage img = shown();
    const QFontMetrics fm(High_Score_Form::instance().font());
    for (int row = 1; row <= 10; ++row) {
        const QRect r = line(7 + row);
        EXPECT_EQ(ink(img, r) - ink(img, r, kYellow), 0) << "row " << row << " is all yellow";
        // " 1. ": a space, then the number's first digit.
        const int first = leftmostInk(img, r, kYellow);
        const int digitAt = 25 + fm.horizontalAdvance(QLatin1Char(' '));
        EXPECT_GE(first, digitAt) << "row " << row;
        // Allows up to 2 pixels for the digit's left side bearing.
        EXPECT_LE(first, digitAt + 2) << "row " << row;
        for (int col : {40, 50, 63}) {
            EXPECT_EQ(ink(img, QRect(column(col) - 3, r.top(), 3, r.height())), 0)
                << "row " << row << " column " << col;
            // Each row shows some yellow within 8 pixels of each column, so every value is
            // printed.
            EXPECT_GT(ink(img, QRect(column(col), r.top(), 8, r.height()), kYellow), 0)
                << "row " << row << " column " << col;
        }
    }
    // Nothing below the tenth row, down to the OK button at y 232.
    EXPECT_EQ(ink(img, QRect(0, line(18).top(), 451, 232 - line(18).top())), 0) << "ten rows only";
    // Row 1 as the old Print would have put it, glyph for glyph.
    const QImage expected = firstRowAsPrinted(QStringLiteral("ALPHA"), QStringLiteral("12345"),
                                              QStringLiteral("25"), QStringLiteral("3"));
    EXPECT_EQ(img.copy(line(8)), expected.copy(line(8)));
}

// A name in the ANSI code page's 0x80-0x9F: typed in the name box, stored
// one byte a character, and printed from the table again as typed.
TEST_F(HighScoreWindowTest, NameWithCaronAndEuroIsStoredAsOneByteEachAndShownAgain) {
    answer = QStringLiteral("\u0161\u20AC");  // š€
    game.Score = 4321;
    game.CurrentLevel = 6;
    game.CurrentStage = 2;
    CheckHighScore();
    // The lower-case letter is stored upper-cased and the sign is kept, each as one byte, and
    // spaces fill the remaining 13 bytes.
    EXPECT_EQ(nameOf(tableEntry(1)), "\x8A\x80" + std::string(13, ' '));
    EXPECT_TRUE(messages.empty());
    // The stored bytes pass the table check, so nothing is put aside.
    EXPECT_FALSE(platform::fileExists(path("hspoints.bad")));
    ASSERT_TRUE(High_Score_Form::loaded());
    const QImage img =
        High_Score_Form::instance().grab().toImage().convertToFormat(QImage::Format_RGB32);

    // Showing again re-reads the table from the file; an equal image shows that the stored bytes
    // print as they were typed.
    const QImage again = shown();
    EXPECT_TRUE(messages.empty()) << "the table was put aside";
    EXPECT_EQ(again, img);
    const QImage expected =
        firstRowAsPrinted(QStringLiteral("\u0160\u20AC"),  // Š€
                          QStringLiteral("4321"), QStringLiteral("6"), QStringLiteral("2"));
    EXPECT_EQ(img.copy(line(8)), expected.copy(line(8)));
}

TEST_F(HighScoreWindowTest, MissingTableIsCreatedEmptyAndPrintsTenEmptyEntries) {
    const QImage img = shown();
    // With no table file, the window creates an empty one, and ten zero entries still print a
    // value at each column.
    EXPECT_EQ(fileBytes(path("hspoints.dat")), std::vector<uint8_t>{});
    for (int row = 1; row <= 10; ++row)
        for (int col : {40, 50, 63})
            EXPECT_GT(
                ink(img, QRect(column(col), line(7 + row).top(), 8, line(1).height()), kYellow), 0)
                << "row " << row << " column " << col << " shows 0";
}

TEST_F(HighScoreWindowTest, UnreadableTablePrintsAsTenEmptyEntries) {
    // A data folder that does not exist means the table can be neither opened nor created.
    DataFolder = folder + "/gone";
    const QImage img = shown();
    EXPECT_FALSE(platform::fileExists(DataFolder + "/hspoints.dat"));
    // The header is still printed above the ten empty rows.
    EXPECT_GT(ink(img, line(7), kRed), 0);
    for (int row = 1; row <= 10; ++row)
        EXPECT_GT(ink(img, QRect(column(40), line(7 + row).top(), 8, line(1).height()), kYellow), 0)
            << "row " << row;
}

TEST_F(HighScoreWindowTest, ShowingAgainClearsAndPrintsAnew) {
    auto a = tableOf({99999, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    // A wide name in row 1 puts ink where the smaller second table prints none, so leftovers would
    // show.
    a[0] = entry("WWWWWWWWWWWWWWW", 99999, 1, 1);
    writeBytes(path("hspoints.dat"), tableBytes(a));
    shown();
    writeBytes(path("hspoints.dat"), tableBytes(tableOf({1, 1, 1, 1, 1, 1, 1, 1, 1, 1})));
    const QImage again = shown();
    // Deleting the loaded form makes the next showing build a new window, whose first print is the
    // reference.
    delete High_Score_Form::loaded();
    const QImage fresh = shown();
    EXPECT_EQ(again, fresh);
}

TEST_F(HighScoreWindowTest, OkUnloadsTheWindow) {
    shown();
    High_Score_Form* f = High_Score_Form::loaded();
    ASSERT_TRUE(f);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    // The window is no longer listed as loaded, yet f can still be used: the object lives until
    // deferred deletion runs.
    EXPECT_EQ(High_Score_Form::loaded(), nullptr);
    EXPECT_FALSE(f->isVisible());
    // Runs the pending deferred deletions, so a form queued for deletion is destroyed before the
    // next showing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The next showing loads it afresh.
    shown();
    EXPECT_TRUE(High_Score_Form::loaded()->isVisible());
}

TEST_F(HighScoreWindowTest, HooksEndTheGameWithTheCheckAndShowTheTableFromTheButton) {
    // Starts from empty hooks, so only installHighScoreHooks fills them; they are emptied again at
    // the end so later tests do not call them.
    hooks = EngineHooks{};
    installHighScoreHooks();
    ASSERT_TRUE(hooks.CheckHighScore);
    ASSERT_TRUE(hooks.showHighScores);
    // Main_Screen needs the sprite form; it is loaded once if no earlier test did so.
    if (!sprite_form().loaded) {
        ASSERT_TRUE(sprite_form().load());
    }
    {
        Main_Screen screen;
        screen.Form_Load();
        // Pressing and releasing on image 3 is what opens the high-score window here.
        screen.ImageMouseDown(3);
        screen.ImageMouseUp(3);
        ASSERT_TRUE(High_Score_Form::loaded());
        EXPECT_TRUE(High_Score_Form::loaded()->isVisible());
        // Deleted so that the check below has to load and show the window itself.
        delete High_Score_Form::loaded();

        game.Score = 77;
        game.CurrentLevel = 4;
        game.CurrentStage = 1;
        answer = QStringLiteral("hooked");
        // Through the hook, 77 points enter the empty table at record 1 and the window is shown.
        callHook(hooks.CheckHighScore);
        EXPECT_EQ(nameOf(tableEntry(1)).substr(0, 6), "HOOKED");
        EXPECT_TRUE(High_Score_Form::loaded()->isVisible());
    }
    hooks = EngineHooks{};
}

}  // namespace
