/*
 * Checks drawing: masked sprites over a background, the composed view and radar, the timer ticks
 * that drive rendering, and `WaitSeconds`. The `Composition` fixture gives each sprite sheet
 * frames that are easy to recognise: frame n is a rectangle inset by n pixels in its own colour,
 * and the class-2 enemy sheet is tinted red so enemies can be told from the hero. Tests set
 * scroll, car and flag state on `game`, call `update_view` or the paint and timer handlers, and
 * read pixels of the view, the radar and the track picture. A randomised run checks that every
 * frame equals a frame drawn from scratch, whatever was drawn before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine_fixture.h"
#include "platform/clock.h"
#include "support/case_name.h"

namespace vindrel::test {
namespace {

constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

constexpr QRgb frameColour(int n) {
    // Frame n gets colour n in both low nibbles, e.g. frame 3 gives 0xFF000033, so frames 1..4
    // differ from each other and from black and white.
    return 0xFF000000u | static_cast<QRgb>(n) << 4 | static_cast<QRgb>(n);
}

// A sheet of `frames` cells of w x h: frame n's sprite is a filled rectangle
// inset by n pixels, coloured 0xFF0000n0 | n; mask black exactly there.
void makeSheet(platform::Surface& sheet, int frames, int w, int h) {
    sheet.mutableImage().fill(0xFF808080);  // separator lines: never read
    for (int n = 1; n <= frames; ++n) {
        // Frames sit side by side with one-pixel separators: frame n starts at x = (n - 1) * (w +
        // 1) + 1, so frame 3 of width 48 starts at 99.
        const int x0 = (n - 1) * (w + 1) + 1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool opaque = x >= n && x < w - n && y >= n && y < h - n;
                // The sprite fills rows 1..h; its mask sits below at rows h+3..2h+2, black where
                // the sprite is opaque and white where the background shows.
                sheet.mutableImage().setPixel(x0 + x, 1 + y, opaque ? frameColour(n) : kBlack);
                sheet.mutableImage().setPixel(x0 + x, h + 3 + y, opaque ? kBlack : kWhite);
            }
    }
}

struct SheetCase {
    int frames, w, h, frame;
};

class MaskedSprite : public ::testing::TestWithParam<SheetCase> {};

TEST_P(MaskedSprite, DrawsTheFramesOpaquePixelsOverTheBackground) {
    const SheetCase c = GetParam();
    // The sheet size matches makeSheet's layout: frames * (w + 1) + 1 wide and 2h + 3 high.
    platform::Picture sheet(c.frames * (c.w + 1) + 1, 2 * c.h + 3);
    makeSheet(sheet, c.frames, c.w, c.h);
    platform::Picture target(120, 90);
    fillPattern(target, 5);
    const platform::Picture before = target;
    DrawMaskedSprite(sheet, c.frame, 7, 9, c.w, c.h, target);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            const int sx = x - 7, sy = y - 9;
            // Target pixel (x, y) maps to sprite pixel (x - 7, y - 9); only pixels inside the
            // frame's inset may change.
            const bool opaque =
                sx >= c.frame && sx < c.w - c.frame && sy >= c.frame && sy < c.h - c.frame;
            ASSERT_EQ(target.pixel(x, y), opaque ? frameColour(c.frame) : before.pixel(x, y))
                << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Sheets, MaskedSprite,
                         ::testing::Values(SheetCase{4, 48, 40, 1}, SheetCase{4, 48, 40, 4},
                                           SheetCase{5, 32, 31, 3}, SheetCase{5, 32, 31, 5}),
                         [](const auto& i) {
                             return vdtest::caseName(i.param.w, "x", i.param.h, "frame",
                                                     i.param.frame);
                         });

class Composition : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SpriteForm& sf = sprite_form();
        fillPattern(Entire_Track().track_bitmap, 21);
        makeSheet(sf.hero_sprites, 4, 48, 40);
        for (auto& s : sf.enemy_sprites) makeSheet(s, 4, 48, 40);
        // The enemy sheet of class 2 in other colours, to tell cars apart.
        for (int y = 1; y <= 40; ++y)
            for (int x = 0; x < 200; ++x) {
                QRgb p = sf.enemy_sprites[2].pixel(x, y);
                if (p != kBlack && p != 0xFF808080)
                    sf.enemy_sprites[2].mutableImage().setPixel(x, y, p | 0x00FF0000);
            }
        sf.radar_screen_main.mutableImage().fill(0xFF101010);
        sf.radtile.mutableImage().fill(0xFF202020);
        sf.rad_hero.mutableImage().fill(0xFF0000FF);
        for (auto& d : sf.rad_enemy) d.mutableImage().fill(0xFFFF0000);
        game.GameRunning = kOn;
        // The tests expect enemy pixels from the tinted class-2 sheet, so this speed class selects
        // it.
        game.EnemySpeedClass = 2;
    }
    QRgb view(int x, int y) const { return screen->Picture1->pixel(x, y); }
    QRgb radar(int x, int y) const { return screen->radar_screen->pixel(x, y); }
    QRgb track(int x, int y) const { return Entire_Track().track_bitmap.pixel(x, y); }
};

TEST_F(Composition, FarCornerShowsTheTracksLastRectangleAndCarAtItsOffset) {
    // The largest scroll: the 500 x 400 view covers track pixels 500..999 by 800..1199.
    game.ScrollX = 500;
    game.ScrollY = 800;
    game.HeroX = 950;
    game.HeroY = 1150;
    game.HeroDirection = kRight;
    screen->vars.CurrentX = 19;
    screen->vars.CurrentY = 23;
    screen->update_view();
    EXPECT_EQ(view(0, 0), track(500, 800));
    EXPECT_EQ(view(449, 349), track(949, 1149));
    EXPECT_EQ(view(450, 350), track(950, 1150));     // outside the sprite's inset
    // The hero at (950, 1150) is drawn at view (450, 350); its frame is chosen by direction and
    // inset by that many pixels.
    EXPECT_EQ(view(454, 354), frameColour(kRight));  // inside it
    EXPECT_EQ(view(499, 399), track(999, 1199));
    // The radar has 5 pixels per cell: cell (19, 23) puts the hero's dot at (95, 115), and the
    // pixel diagonally before it shows the radar background.
    EXPECT_EQ(radar(95, 115), 0xFF0000FFu);
    EXPECT_EQ(radar(94, 114), 0xFF101010u);
}

TEST_F(Composition, EnemiesCoverThePlayerAndTheirDotsCoverItsDot) {
    game.HeroX = 100;
    game.HeroY = 100;
    game.HeroDirection = kDown;
    screen->vars.CurrentX = 2;
    screen->vars.CurrentY = 2;
    game.EnemyCount = 1;
    // The enemy shares the hero's cell and position, so its tinted pixel showing on top proves
    // enemies are drawn after the hero.
    game.Enemies[0] = {2, 2, 100, 100, kDown, 0, 0};
    screen->update_view();
    EXPECT_EQ(view(110, 110), frameColour(kDown) | 0x00FF0000u);
    EXPECT_EQ(radar(10, 10), 0xFFFF0000u);
}

TEST_F(Composition, CarOutsideTheViewIsClippedButItsDotIsDrawn) {
    game.EnemyCount = 2;
    // At x = 480 only the leftmost 20 of 48 pixels fall inside the 500-wide view.
    game.Enemies[0] = {10, 1, 480, 50, kLeft, 0, 0};   // 20 pixels show
    game.Enemies[1] = {15, 20, 750, 1000, kUp, 0, 0};  // wholly outside
    screen->update_view();
    EXPECT_EQ(view(484, 54), frameColour(kLeft) | 0x00FF0000u);
    EXPECT_EQ(view(482, 54), track(482, 54));  // left of the sprite's inset
    EXPECT_EQ(view(499, 60), frameColour(kLeft) | 0x00FF0000u);
    // Radar dots go by cell, so cell (10,1) gives (50,5) and the off-screen car at (15,20) still
    // shows at (75,100).
    EXPECT_EQ(radar(50, 5), 0xFFFF0000u);
    EXPECT_EQ(radar(75, 100), 0xFFFF0000u);
}

TEST_F(Composition, TakenFlagLosesItsRadarDotForGood) {
    game.LastFlagIndex = 1;
    game.FlagList[0] = {4, 6, kFlag, kOn};
    game.FlagList[1] = {8, 9, kFlag, 0};
    sprite_form().radar_screen_main.mutableImage().fill(0xFFFFFF00);
    screen->update_view();
    // The taken flag at cell (4,6) gets radtile stamped at (20,30) into the kept radar picture
    // itself; the untaken flag's cell (40,45) is left alone.
    EXPECT_EQ(sprite_form().radar_screen_main.pixel(20, 30), 0xFF202020u);
    EXPECT_EQ(sprite_form().radar_screen_main.pixel(40, 45), 0xFFFFFF00u);
    EXPECT_EQ(radar(22, 32), 0xFF202020u);
}

TEST_F(Composition, NothingIsDrawnWhileNoGameRuns) {
    game.GameRunning = 0;
    fillPattern(*screen->Picture1, 3);
    const QImage before = screen->Picture1->image();
    const int64_t t0 = platform::nowMs();
    screen->update_view();
    EXPECT_EQ(screen->Picture1->image(), before);
    // The clock must have moved, so update_view gave time to other work even though it drew
    // nothing.
    EXPECT_GT(platform::nowMs(), t0);  // it still yielded
}

TEST_F(Composition, CrashPendingStopsPaintsAndRenderTicks) {
    game.CarCrashed = kOn;
    fillPattern(*screen->Picture1, 4);
    const QImage before = screen->Picture1->image();
    screen->Picture1_Paint();
    screen->Hitime1_Timer();
    EXPECT_EQ(screen->Picture1->image(), before);
    // A pending crash stops the drawing but the tick is still counted.
    EXPECT_EQ(game.TickCount, 1);
}

TEST_F(Composition, RenderTickDroppedWhileAnotherRuns) {
    // PaintBusy set means a render tick is under way, so a new tick returns without counting.
    screen->vars.PaintBusy = kOn;
    screen->Hitime1_Timer();
    EXPECT_EQ(game.TickCount, 0);
    screen->vars.PaintBusy = 0;
    screen->Hitime1_Timer();
    EXPECT_EQ(game.TickCount, 1);
    // A counted tick clears PaintBusy when it ends, so the next tick is not dropped.
    EXPECT_EQ(screen->vars.PaintBusy, 0);
}

TEST_F(Composition, StunnedCarsSpinTogetherOneStepATick) {
    game.EnemyCount = 3;
    game.StunActive = kOn;
    game.EnemyStunned[0] = kOn;
    game.EnemyStunned[2] = kOn;
    game.Enemies[1].Direction = kLeft;
    std::vector<int> seen;
    for (int t = 0; t < 5; ++t) {
        screen->Hitime1_Timer();
        EXPECT_EQ(game.Enemies[0].Direction, game.Enemies[2].Direction);
        seen.push_back(game.Enemies[0].Direction);
    }
    // Stunned cars turn one step per tick through directions 1..4 and wrap to 1, all in step; the
    // unstunned car keeps its direction.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_EQ(game.Enemies[1].Direction, kLeft);
    EXPECT_EQ(game.TickCount, 5);
}

// A long drive in random steps: the view scrolls on or jumps, the cars move
// and turn, squares of the track are redrawn (flags taken), and between
// frames the explosion and the title picture are drawn over the view. Every
// frame must be what drawing it from scratch gives, whatever came before.
TEST_F(Composition, EveryFrameIsTheTrackAtTheScrollWithTheCarsOverIt) {
    SpriteForm& sf = sprite_form();
    fillPattern(sf.explosion, 31);
    fillPattern(sf.greytile, 32);
    fillPattern(sf.intro_picture, 33);
    std::mt19937 rng(2024);
    // Fixed seed 2024, so a failing frame number repeats on every run.
    auto roll = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    game.EnemyCount = 3;
    for (int frame = 0; frame < 400; ++frame) {
        if (roll(0, 9) == 0) {  // a jump: a new stage, a restart
            game.ScrollX = static_cast<int16_t>(roll(0, 500));
            game.ScrollY = static_cast<int16_t>(roll(0, 800));
        } else {
            // Most frames scroll by at most 4 pixels within 0..500 and 0..800, the range the view
            // can show.
            game.ScrollX = static_cast<int16_t>(std::clamp(game.ScrollX + roll(-4, 4), 0, 500));
            game.ScrollY = static_cast<int16_t>(std::clamp(game.ScrollY + roll(-4, 4), 0, 800));
        }
        game.HeroX = static_cast<int16_t>(game.ScrollX + roll(0, 460));
        game.HeroY = static_cast<int16_t>(game.ScrollY + roll(0, 360));
        game.HeroDirection = static_cast<int16_t>(roll(1, 4));
        for (int i = 0; i < game.EnemyCount; ++i)
            game.Enemies[i] = {0,
                               0,
                               static_cast<int16_t>(game.ScrollX + roll(-60, 520)),
                               static_cast<int16_t>(game.ScrollY + roll(-60, 420)),
                               static_cast<int16_t>(roll(1, 4)),
                               0,
                               0};
        if (roll(0, 7) == 0)
            platform::BitBlt(Entire_Track().track_bitmap, 50 * roll(0, 19), 50 * roll(0, 23), 50,
                             50, sf.greytile, 0, 0, platform::SRCCOPY);
        screen->update_view();
        ASSERT_EQ(screen->Picture1->image(), frameFromScratch(game)) << "frame " << frame;
        if (roll(0, 11) == 0)
            platform::BitBlt(sf.Picture1_work, roll(0, 460), roll(0, 360), 35, 34, sf.explosion,
                             35 * roll(0, 4), 0, platform::SRCCOPY);
        if (roll(0, 29) == 0) {
            screen->Picture1->setPicture(sf.intro_picture.image());
            screen->Picture1->cls();
        }
    }
}

TEST(WaitSeconds, ZeroReturnsAtOnceWithoutYielding) {
    const int64_t t0 = platform::nowMs();
    WaitSeconds(0);
    WaitSeconds(-1);
    // Zero and negative waits must not move the clock at all.
    EXPECT_EQ(platform::nowMs(), t0);
}

TEST(WaitSeconds, WaitAcrossMidnightEndsAfterItsTime) {
    // Starts the virtual clock 200 ms before a day ends, so the wait spans midnight.
    platform::virtualclock::enable(24LL * 3600 * 1000 - 200);
    WaitSeconds(0.5f);
    // Seconds since midnight in single precision resolve about 8 ms there.
    EXPECT_GE(platform::nowMs(), 490);
    EXPECT_LE(platform::nowMs(), 520);
    platform::virtualclock::enable();
}

TEST(WaitSeconds, HandlesTimerEventsWhileItWaits) {
    platform::Hitime t;
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.setInterval(35);
    t.setEnabled(true);
    WaitSeconds(0.16f);
    t.setEnabled(false);
    // Ticks fall at 35, 70, 105 and 140 ms; the next at 175 ms comes after the 160 ms wait ends.
    EXPECT_EQ(ticks, 4);
}

}  // namespace
}  // namespace vindrel::test
