// The player-car tick on small tracks: walls, turns, the scroll window,
// rocks, skid patches and jeep mode, and running out of fuel.
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "game/sound/sound.h"
#include "support/case_name.h"

namespace vindrel::flowtest {
namespace {

// An open track with the given cells set, ticks called by the test.
class CarTick : public GameFlow {
protected:
    void start(const std::vector<std::pair<int, int>>& cells, char kind = '#') {
        auto rows = openTrack();
        for (auto [c, r] : cells) rows[r][c] = kind;
        writeLevel(1, rows);
        screen->init_game();
        freeze();
    }
};

struct WallCase {
    const char* name;
    int wallColumn, wallRow;
    int x, y;
    int16_t dir;
    int stopX, stopY;
};

class Walls : public CarTick, public ::testing::WithParamInterface<WallCase> {};

TEST_P(Walls, HoldTheCarTwentyPixelsIntoItsOwnCell) {
    const WallCase c = GetParam();
    start({{c.wallColumn, c.wallRow}});
    place(c.x, c.y, c.dir);
    ticks(25);
    EXPECT_EQ(game.HeroX, c.stopX);
    EXPECT_EQ(game.HeroY, c.stopY);
    EXPECT_EQ(screen->vars.CurrentX, cellOf(c.stopX));
    EXPECT_EQ(screen->vars.CurrentY, cellOf(c.stopY));
    EXPECT_EQ(game.HeroDirection, c.dir);  // pushing on, until the player turns
}

INSTANTIATE_TEST_SUITE_P(
    Headings, Walls,
    ::testing::Values(WallCase{"right", 6, 2, 200, 100, kRight, 270, 100},  // 50k + 20, k = 5
                      WallCase{"left", 3, 2, 350, 100, kLeft, 180, 100},    // 50k - 20, k = 4
                      WallCase{"down", 2, 6, 100, 150, kDown, 100, 270},
                      WallCase{"up", 2, 1, 100, 300, kUp, 100, 80},
                      // the track's edges hold the car as walls do
                      WallCase{"right edge", 0, 23, 900, 100, kRight, 950, 100},
                      WallCase{"left edge", 0, 23, 60, 100, kLeft, 0, 100},
                      WallCase{"bottom edge", 0, 23, 100, 1100, kDown, 100, 1150},
                      WallCase{"top edge", 0, 23, 100, 60, kUp, 100, 0}),
    [](const auto& info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

TEST_F(CarTick, ATurnIntoAWallIsRefusedAndTheCarGoesOn) {
    std::vector<std::pair<int, int>> wallRow;
    for (int c = 0; c < kTrackColumns; ++c) wallRow.push_back({c, 1});
    start(wallRow);
    // At the top of row 2 the first step up would be in the wall row.
    place(200, 80, kRight);
    game.HeroDirection = kUp;
    ticks(1);
    EXPECT_EQ(game.HeroX, 200);
    EXPECT_EQ(game.HeroY, 80);
    EXPECT_EQ(game.HeroDirection, kRight);
    ticks(1);
    EXPECT_EQ(game.HeroX, 210);
    EXPECT_EQ(game.HeroY, 80);

    // From the middle of the row the turn is taken until the wall's cell.
    place(300, 100, kRight);
    game.HeroDirection = kUp;
    ticks(5);
    EXPECT_EQ(game.HeroX, 300);
    EXPECT_EQ(game.HeroY, 80);
    EXPECT_EQ(game.HeroDirection, kUp);

    // A turn onto open road is taken at once.
    place(300, 100, kRight);
    game.HeroDirection = kDown;
    ticks(1);
    EXPECT_EQ(game.HeroY, 110);
    EXPECT_EQ(game.HeroDirection, kDown);
}

// The scroll window follows the car inside its bands and keeps its value
// outside them; the track's edges set it.
struct ScrollCase {
    int from;
    int16_t dir;
    int expected;  // kKept: the scroll keeps its earlier value
};
constexpr int kKept = 123;

class ScrollX : public CarTick, public ::testing::WithParamInterface<ScrollCase> {};
class ScrollY : public CarTick, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollX, FollowsTheCarAcross) {
    const ScrollCase c = GetParam();
    start({});
    place(c.from, 100, c.dir);
    game.ScrollX = kKept;
    ticks(1);
    EXPECT_EQ(game.ScrollX, c.expected) << "HeroX " << game.HeroX;
}

TEST_P(ScrollY, FollowsTheCarUpAndDown) {
    const ScrollCase c = GetParam();
    start({});
    place(100, c.from, c.dir);
    game.ScrollY = kKept;
    ticks(1);
    EXPECT_EQ(game.ScrollY, c.expected) << "HeroY " << game.HeroY;
}

INSTANTIATE_TEST_SUITE_P(
    Bands, ScrollX,
    ::testing::Values(ScrollCase{240, kRight, kKept},  // 250: not yet in the band
                      ScrollCase{250, kRight, 0},      // 260: below 270 gives 0
                      ScrollCase{260, kRight, 20}, ScrollCase{490, kRight, 250},
                      ScrollCase{720, kRight, 480},
                      ScrollCase{730, kRight, 500},    // 740: above 730 gives 500
                      ScrollCase{740, kRight, kKept},  // 750: 750 + 200 is not below 950
                      ScrollCase{940, kRight, 500},    // the right edge
                      ScrollCase{10, kLeft, 0},        // the left edge
                      ScrollCase{510, kLeft, 250}),
    [](const auto& i) { return vdtest::caseName("from", i.param.from, "heading", i.param.dir); });

INSTANTIATE_TEST_SUITE_P(
    Bands, ScrollY,
    ::testing::Values(ScrollCase{190, kDown, kKept},  // 200: not yet in the band
                      ScrollCase{200, kDown, 0},      // 210: below 220 gives 0
                      ScrollCase{210, kDown, 20}, ScrollCase{590, kDown, 400},
                      ScrollCase{970, kDown, 780},
                      ScrollCase{980, kDown, 800},    // 990: above 980 gives 800
                      ScrollCase{990, kDown, kKept},  // 1000: 1000 + 150 is not below 1150
                      ScrollCase{1140, kDown, 800},   // the bottom edge
                      ScrollCase{10, kUp, 0},         // the top edge
                      ScrollCase{610, kUp, 400}),
    [](const auto& i) { return vdtest::caseName("from", i.param.from, "heading", i.param.dir); });

// Cells that act when entered, with and without the cheat switches.
struct CellCase {
    const char* name;
    char kind;
    int16_t* cheat;
    bool crashed;
    int fuelSpent;
    int skidPlays, wallPlays;
    int endX;  // where the car is after 12 ticks from x 100
};

class Cells : public CarTick, public ::testing::WithParamInterface<CellCase> {};

TEST_P(Cells, ActOnceWhenEntered) {
    const CellCase c = GetParam();
    // Two cells of the kind in columns 3 and 4 of row 2.
    start({{3, 2}, {4, 2}}, c.kind);
    openSound();
    if (c.cheat) *c.cheat = kOn;
    place(100, 100, kRight);
    std::vector<int> crashedAt;
    for (int i = 0; i < 12; ++i) {
        ticks(1);
        if (game.CarCrashed == kOn && crashedAt.empty()) crashedAt.push_back(game.HeroX);
    }
    EXPECT_EQ(!crashedAt.empty(), c.crashed);
    if (c.crashed) {
        EXPECT_EQ(crashedAt.front(), 130);  // the first position in column 3
    }
    EXPECT_EQ(game.FuelLevel, 109 - c.fuelSpent);
    EXPECT_EQ(effectPlays(6), c.skidPlays);
    EXPECT_EQ(effectPlays(7), c.wallPlays);
    EXPECT_EQ(game.HeroX, c.endX);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Cells,
    ::testing::Values(CellCase{"rock", 'R', nullptr, true, 0, 0, 0, 220},
                      CellCase{"rock_tank", 'R', &game.TankMode, false, 0, 0, 0, 220},
                      // each skid patch entered costs four steps
                      CellCase{"skid", 'K', nullptr, false, 8, 2, 0, 220},
                      CellCase{"skid_nuclear", 'K', &game.NuclearMode, false, 0, 2, 0, 220},
                      CellCase{"wall", '#', nullptr, false, 0, 0, 0, 120},
                      CellCase{"wall_jeep", '#', &game.JeepMode, false, 0, 0, 2, 220}),
    [](const auto& info) { return std::string(info.param.name); });

// One step of the fuel gauge.
struct FuelCase {
    int level;  // level whose table row counts (6 is a bonus level)
    int16_t* cheat;
    int fuel, fuelAfter;
    int interval;
    int blanked;  // the gauge column emptied
    bool lowSound, crashed;
};

class FuelStep : public CarTick, public ::testing::WithParamInterface<FuelCase> {};

TEST_P(FuelStep, EmptiesOneColumnAndCrawlsWhenDry) {
    const FuelCase c = GetParam();
    start({});
    openSound();
    game.CurrentLevel = static_cast<int16_t>(c.level);
    if (c.cheat) *c.cheat = kOn;
    game.FuelLevel = static_cast<int16_t>(c.fuel);
    screen->Panel3D1->mutableImage().fill(0xFF123456);
    screen->fuel_step();
    EXPECT_EQ(game.FuelLevel, c.fuelAfter);
    EXPECT_EQ(screen->Hitime2.interval(), c.interval);
    EXPECT_EQ(screen->Panel3D1->pixel(c.blanked, 338), sprite_form().FUELDEC.pixel(0, 0));
    EXPECT_EQ(screen->Panel3D1->pixel(c.blanked - 1, 338), 0xFF123456u);
    EXPECT_EQ(screen->Panel3D1->pixel(c.blanked + 1, 338), 0xFF123456u);
    EXPECT_EQ(effectPlays(3), c.lowSound ? 1 : 0);
    EXPECT_EQ(game.CarCrashed == kOn, c.crashed);
}

INSTANTIATE_TEST_SUITE_P(Levels, FuelStep,
                         ::testing::Values(FuelCase{1, nullptr, 109, 108, 37, 109, false, false},
                                           FuelCase{1, nullptr, 33, 32, 37, 33, false, false},
                                           FuelCase{1, nullptr, 32, 31, 37, 32, true, false},
                                           FuelCase{1, nullptr, 23, 22, 37, 23, true, false},
                                           FuelCase{1, nullptr, 22, 21, 37, 22, false, false},
                                           // dry: the car crawls; column 22 is blanked again
                                           FuelCase{1, nullptr, 21, 21, 140, 22, false, false},
                                           // dry on a bonus level ends it, unless in tank mode
                                           FuelCase{6, nullptr, 21, 21, 140, 22, false, true},
                                           FuelCase{6, &game.TankMode, 21, 21, 140, 22, false,
                                                    false},
                                           FuelCase{6, nullptr, 22, 21, 37, 22, false, false}),
                         [](const auto& i) {
                             return vdtest::caseName("level", i.param.level, "fuel", i.param.fuel,
                                                     i.param.cheat ? "cheat" : "plain", i.index);
                         });

TEST_F(CarTick, TheLowFuelSoundPlaysOnTheTenStepsFrom32To23) {
    start({});
    openSound();
    game.FuelLevel = 40;
    for (int i = 0; i < 30; ++i) screen->fuel_step();
    EXPECT_EQ(effectPlays(3), 10);
}

class OutOfFuel : public GameFlow {};

TEST_F(OutOfFuel, AFullGaugeLasts88SecondsThenTheCarCrawlsEvery140Ms) {
    writeLevel(1, rowZeroTrack("...................F"));
    screen->init_game();
    connectFuelTimer();
    // The car stands against the left edge; the fuel timer drains the gauge.
    advance(88 * 1000 + 500);
    EXPECT_EQ(game.FuelLevel, 21);
    EXPECT_EQ(screen->Hitime2.interval(), 37);
    advance(1000);
    EXPECT_EQ(screen->Hitime2.interval(), 140);
    EXPECT_EQ(game.CarCrashed, 0);  // no car is lost on a level with cars
    game.HeroDirection = kRight;
    const int x = game.HeroX;
    advance(1400);
    EXPECT_NEAR(game.HeroX - x, 100, 10);
}

TEST_F(OutOfFuel, RunningDryEndsABonusLevelWithoutCostingACar) {
    writeLevel(6, rowZeroTrack("..F.F..............."));
    writeLevel(7, rowZeroTrack("..F................."));
    game.CarsLeft = 3;
    game.ExtraCarStep = 1;
    loadLevel(6);
    connectFuelTimer();
    game.FuelLevel = 21;
    const int64_t start = platform::nowMs();
    ASSERT_TRUE(runUntil([] { return game.CarCrashed == kOn; }, 1100));
    ASSERT_TRUE(runUntil([] { return game.CurrentLevel == 7 && game.LevelPending == 0; }, 4000));
    EXPECT_GE(platform::nowMs() - start, 2400);  // the explosion was shown
    EXPECT_EQ(game.CarsLeft, 3);
    EXPECT_EQ(screen->car_label->caption(), QStringLiteral("03"));
    EXPECT_EQ(game.CurrentStage, 1);
    EXPECT_EQ(screen->stagestatus->caption(), QStringLiteral("1"));
    EXPECT_EQ(game.LastFlagIndex, 0);  // the new level's own flags
    EXPECT_EQ(game.FuelLevel, 109);
    EXPECT_EQ(screen->Hitime2.interval(), 37);
    EXPECT_EQ(game.GameRunning, kOn);
}

}  // namespace
}  // namespace vindrel::flowtest
