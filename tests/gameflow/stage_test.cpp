// A stage from its first flag to its last: points, the status texts, extra
// cars, the fuel bonus, and the way on to the next stage and level.
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "game/sound/sound.h"
#include "support/case_name.h"

namespace vindrel::flowtest {
namespace {

// Five flags along the top row, the third the special one.
const std::string kFiveFlags = "..F.F.S.F.F.........";
const std::string kOneFlag = "..F.................";
constexpr int kBonusPerColumn = 29;

class Stage : public GameFlow {
protected:
    // Drives right along the top row until the stage (or level) changes;
    // returns how long the last tick, the one with the stage end, took.
    int64_t finishStage() {
        const int level = game.CurrentLevel, stage = game.CurrentStage;
        game.HeroDirection = kRight;
        for (int ms = 0; ms < 10000; ++ms) {
            const int64_t before = platform::nowMs();
            advance(1);
            if (game.CurrentLevel != level || game.CurrentStage != stage)
                return platform::nowMs() - before;
        }
        ADD_FAILURE() << "the stage did not end";
        return -1;
    }
    bool gaugeColumnEmpty(int x) const {
        return screen->Panel3D1->pixel(x, 338) == sprite_form().FUELDEC.pixel(0, 0) &&
               screen->Panel3D1->pixel(x, 341) == sprite_form().FUELDEC.pixel(0, 3);
    }
    bool gaugeFull() const {
        return region(*screen->Panel3D1, 22, 338, 87, 4) == sprite_form().FUELBAR.image();
    }
};

TEST_F(Stage, FlagsScoreByTheirOrderAndDoubleFromTheSpecialFlagOn) {
    writeLevel(1, rowZeroTrack(kFiveFlags));
    screen->init_game();
    ASSERT_EQ(game.FlagsLeft, 5);
    ASSERT_EQ(game.HeroX, 0);

    struct Taken {
        int points;
        QString status;
        int heroX;
    };
    std::vector<Taken> taken;
    QString lastStatus;  // the last flag's text, seen while the bonus is counted
    watch([&] {
        if (game.FlagsTaken == 5) lastStatus = screen->flagstatus->caption();
    });
    game.HeroDirection = kRight;
    int32_t score = game.Score;
    int flags = 0;
    int64_t lastFlagTickStart = 0, lastFlagTickEnd = 0;
    for (int ms = 0; game.CurrentStage == 1 && ms < 20000; ++ms) {
        const int64_t before = platform::nowMs();
        advance(1);
        if (game.CurrentStage != 1) {
            lastFlagTickStart = before;
            lastFlagTickEnd = platform::nowMs();
            break;
        }
        if (game.FlagsTaken != flags) {
            flags = game.FlagsTaken;
            taken.push_back({game.Score - score, screen->flagstatus->caption(), game.HeroX});
            score = game.Score;
            if (flags == 1) {  // the flag's tile is grey on the track at once
                EXPECT_EQ(region(Entire_Track().track_bitmap, 100, 0, 50, 50),
                          sprite_form().greytile.image());
            }
        }
    }
    ASSERT_EQ(taken.size(), 4u);
    const Taken expected[] = {{100, " 100 Pts", 80},
                              {200, " 200 Pts", 180},
                              {600, "2 x 300 Pts", 280},
                              {800, "2 x 400 Pts", 380}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(taken[i].points, expected[i].points) << i;
        EXPECT_EQ(taken[i].status, expected[i].status) << i;
        EXPECT_EQ(taken[i].heroX, expected[i].heroX) << i;
    }
    EXPECT_EQ(lastStatus, QStringLiteral("2 x 500 Pts"));
    // The last flag gives 1000 and a full gauge 88 columns of 29 points,
    // counted 0.04 s a column.
    EXPECT_EQ(game.Score, 2700 + 88 * kBonusPerColumn);
    EXPECT_GE(lastFlagTickEnd - lastFlagTickStart, 88 * 36);
    EXPECT_LE(lastFlagTickEnd - lastFlagTickStart, 88 * 44);

    // Stage 2 starts afresh on the same level.
    EXPECT_EQ(game.CurrentLevel, 1);
    EXPECT_EQ(screen->stagestatus->caption(), QStringLiteral("2"));
    EXPECT_EQ(game.FlagsLeft, 5);
    EXPECT_EQ(game.FlagsTaken, 0);
    EXPECT_EQ(game.DoubleScore, 0);
    EXPECT_TRUE(screen->flagstatus->caption().isEmpty());
    for (int i = 0; i <= game.LastFlagIndex; ++i) EXPECT_EQ(game.FlagList[i].Taken, 0) << i;
    EXPECT_EQ(game.HeroX, 0);
    EXPECT_EQ(game.HeroDirection, kLeft);
    EXPECT_EQ(game.FuelLevel, 109);
    EXPECT_TRUE(gaugeFull());
    EXPECT_EQ(game.GameRunning, kOn);
    EXPECT_TRUE(screen->Game_Loop.enabled());
    EXPECT_TRUE(screen->Hitime1.enabled());
    EXPECT_TRUE(screen->Hitime2.enabled());
    EXPECT_EQ(screen->Hitime2.interval(), 37);
    EXPECT_TRUE(screen->enemycar_timer.enabled());
    EXPECT_TRUE(screen->Timer2.enabled());
    EXPECT_EQ(screen->score_label->caption(), QStringLiteral(" 5252"));
}

// Points and texts of the first three flags of a four-flag stage, and the
// stage's total of flag points, by where the special flag lies.
struct PointsCase {
    const char* row0;
    int points[3];
    const char* status[3];
    int total;
};

class FlagPoints : public Stage, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(FlagPoints, FollowTheOrderOfTakingAndTheSpecialFlag) {
    const PointsCase c = GetParam();
    writeLevel(1, rowZeroTrack(c.row0));
    screen->init_game();
    game.FuelLevel = 21;  // no fuel bonus: the score holds the flags' points only
    game.HeroDirection = kRight;
    int flags = 0;
    int32_t score = 0;
    for (int ms = 0; ms < 5000 && game.CurrentStage == 1; ++ms) {
        advance(1);
        if (game.CurrentStage == 1 && game.FlagsTaken != flags) {
            ASSERT_LT(flags, 3);
            EXPECT_EQ(game.Score - score, c.points[flags]) << flags;
            EXPECT_EQ(screen->flagstatus->caption(), QString::fromUtf8(c.status[flags])) << flags;
            flags = game.FlagsTaken;
            score = game.Score;
        }
    }
    EXPECT_EQ(flags, 3);
    EXPECT_EQ(game.CurrentStage, 2);
    EXPECT_EQ(game.Score, c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, FlagPoints,
    ::testing::Values(
        PointsCase{
            "..F.F.F.F...........", {100, 200, 300}, {" 100 Pts", " 200 Pts", " 300 Pts"}, 1000},
        PointsCase{"..S.F.F.F...........",
                   {200, 400, 600},
                   {"2 x 100 Pts", "2 x 200 Pts", "2 x 300 Pts"},
                   2000},
        // the special flag taken last is itself doubled
        PointsCase{
            "..F.F.F.S...........", {100, 200, 300}, {" 100 Pts", " 200 Pts", " 300 Pts"}, 1400}),
    [](const auto& i) { return vdtest::caseName("track", i.index, "total", i.param.total); });

TEST_F(Stage, ThreeStagesThenTheNextLevel) {
    writeLevel(1, rowZeroTrack(kFiveFlags));
    writeLevel(2, rowZeroTrack(kOneFlag));
    screen->init_game();
    struct Expect {
        int interval, speedClass;
    };
    const Expect stages[] = {{69, 2}, {69, 2}, {62, 0}};
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_EQ(game.CurrentStage, stage);
        EXPECT_EQ(screen->levelstatus->caption(), QStringLiteral("1"));
        EXPECT_EQ(screen->stagestatus->caption(), QString::number(stage));
        EXPECT_EQ(game.EnemyInterval, stages[stage - 1].interval);
        EXPECT_EQ(screen->enemycar_timer.interval(), stages[stage - 1].interval);
        EXPECT_EQ(game.EnemySpeedClass, stages[stage - 1].speedClass);
        finishStage();
    }
    EXPECT_EQ(game.Score, 3 * (2700 + 88 * kBonusPerColumn));
    // After the third stage only the game-state tick runs, with the next
    // level pending; the gauge stays counted out.
    EXPECT_EQ(game.CurrentLevel, 2);
    EXPECT_EQ(game.CurrentStage, 1);
    EXPECT_EQ(game.LevelPending, kOn);
    EXPECT_EQ(game.GameRunning, 0);
    EXPECT_TRUE(screen->Game_Loop.enabled());
    EXPECT_FALSE(screen->Hitime2.enabled());
    EXPECT_FALSE(screen->Hitime1.enabled());
    EXPECT_FALSE(screen->enemycar_timer.enabled());
    EXPECT_FALSE(screen->Timer2.enabled());
    for (int x = 22; x <= 108; ++x) EXPECT_TRUE(gaugeColumnEmpty(x)) << x;

    advance(36);  // one game-state tick
    EXPECT_EQ(game.LevelPending, 0);
    EXPECT_EQ(game.GameRunning, kOn);
    EXPECT_EQ(screen->levelstatus->caption(), QStringLiteral("2"));
    EXPECT_EQ(screen->stagestatus->caption(), QStringLiteral("1"));
    EXPECT_EQ(game.LastFlagIndex, 0);
    EXPECT_EQ(game.FlagsLeft, 1);
    EXPECT_EQ(game.FlagList[0].Taken, 0);
    EXPECT_TRUE(gaugeFull());
}

TEST_F(Stage, ABonusLevelHasOneStageAndLeadsToTheNextLevel) {
    writeLevel(5, rowZeroTrack(kOneFlag));
    writeLevel(6, rowZeroTrack(kFiveFlags));
    writeLevel(7, rowZeroTrack(kOneFlag));
    game.CarsLeft = 5;
    game.ExtraCarStep = 1;
    loadLevel(5, 3);
    ASSERT_EQ(game.EnemyInterval, 62);
    loadLevel(6);
    EXPECT_EQ(screen->stagestatus->caption(), QStringLiteral("B"));
    EXPECT_EQ(game.EnemyCount, 0);
    // No car is placed: the interval and speed class of the level before stay.
    EXPECT_EQ(game.EnemyInterval, 62);
    EXPECT_EQ(screen->enemycar_timer.interval(), 62);
    EXPECT_EQ(game.EnemySpeedClass, 0);

    finishStage();
    // The stage end puts the next level's first stage up at once and leaves
    // its proper load to the game-state tick.
    EXPECT_EQ(game.CurrentLevel, 7);
    EXPECT_EQ(game.CurrentStage, 1);
    EXPECT_EQ(game.LevelPending, kOn);
    EXPECT_EQ(game.GameRunning, kOn);
    EXPECT_EQ(game.FlagsLeft, 1);
    EXPECT_EQ(game.Score, 2700 + 88 * kBonusPerColumn);
    ASSERT_TRUE(runUntil([] { return game.LevelPending == 0; }, 40));
    EXPECT_EQ(screen->levelstatus->caption(), QStringLiteral("7"));
    EXPECT_EQ(screen->stagestatus->caption(), QStringLiteral("1"));
    EXPECT_EQ(game.EnemyCount, 2);
    EXPECT_EQ(game.EnemyInterval, 69);
    EXPECT_EQ(game.CarsLeft, 5);
}

// A collision registered in the moments between the enemy tick and the next
// game-state tick, while the car takes the last flag: the stage is over, and
// the next stage or level reads its flags afresh.
struct PendingCrashCase {
    int level, stage;
    int nextLevel;  // the level whose flags come next
};

class CrashAtTheLastFlag : public Stage, public ::testing::WithParamInterface<PendingCrashCase> {};

TEST_P(CrashAtTheLastFlag, LeavesTheNextStageWithFreshFlags) {
    const PendingCrashCase c = GetParam();
    writeLevel(c.level, rowZeroTrack(kOneFlag));
    if (c.nextLevel != c.level) writeLevel(c.nextLevel, rowZeroTrack(kFiveFlags));
    game.CarsLeft = 5;
    game.ExtraCarStep = 1;
    loadLevel(c.level, c.stage);
    game.HeroDirection = kRight;
    ASSERT_TRUE(runUntil([] { return game.HeroX == 70; }, 1000));
    game.CarCrashed = kOn;  // as the enemy tick raises it, before the car's next tick
    screen->Hitime2_Timer();
    ASSERT_TRUE(runUntil(
        [&] {
            return game.CurrentLevel == c.nextLevel && game.LevelPending == 0 &&
                   game.GameRunning != 0;
        },
        200));
    advance(3000);
    const int flags = c.nextLevel == c.level ? 1 : 5;
    EXPECT_EQ(game.LastFlagIndex, flags - 1);
    EXPECT_EQ(game.FlagsLeft, flags);
    for (int i = 0; i < flags; ++i) EXPECT_EQ(game.FlagList[i].Taken, 0) << i;
    EXPECT_EQ(game.CarCrashed, 0);
    EXPECT_EQ(game.CarsLeft, 5);
}

INSTANTIATE_TEST_SUITE_P(StageEnds, CrashAtTheLastFlag,
                         ::testing::Values(PendingCrashCase{1, 1, 1},  // the next stage
                                           PendingCrashCase{1, 3, 2},  // the next level
                                           PendingCrashCase{6, 1, 7},  // after a bonus level
                                           PendingCrashCase{24, 1, 25}),
                         [](const auto& i) {
                             return vdtest::caseName("level", i.param.level, "stage",
                                                     i.param.stage);
                         });  // into the last level

TEST_F(Stage, DuringTheFuelBonusNoGameTimerRunsAndAResumeWaitsForTheCount) {
    writeLevel(1, rowZeroTrack(kOneFlag));
    screen->init_game();
    int looks = 0;  // one a millisecond
    bool anyTimerOn = false, runningCleared = false;
    watch([&] {
        if (game.FlagsTaken != 1 || game.CurrentStage != 1) return;
        ++looks;
        anyTimerOn = anyTimerOn || screen->Game_Loop.enabled() || screen->Hitime1.enabled() ||
                     screen->Hitime2.enabled() || screen->enemycar_timer.enabled() ||
                     screen->Timer2.enabled();
        runningCleared = runningCleared || game.GameRunning == 0;
        if (looks == 400) {  // the pause button pressed twice, some ten columns in
            screen->pause_game();
            screen->Resume_game();
        }
    });
    finishStage();
    EXPECT_GT(looks, 88 * 36);
    EXPECT_FALSE(anyTimerOn);
    EXPECT_FALSE(runningCleared);  // keys and buttons still act during the count
    EXPECT_EQ(game.Score, 100 + 88 * kBonusPerColumn);
    EXPECT_EQ(game.CurrentStage, 2);
    EXPECT_TRUE(screen->Hitime2.enabled());
    EXPECT_TRUE(screen->Game_Loop.enabled());
}

// The fuel bonus: 29 points a column from `FuelLevel` down to 22.
struct BonusCase {
    int fuel, columns;
};

class FuelBonus : public Stage, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(FuelBonus, CountsTheColumnsLeftAndStopsItsLoopingSound) {
    const BonusCase c = GetParam();
    writeLevel(1, rowZeroTrack(kOneFlag));
    screen->init_game();
    openSound();
    game.FuelLevel = static_cast<int16_t>(c.fuel);
    const int64_t took = finishStage();
    EXPECT_EQ(game.Score, 100 + c.columns * kBonusPerColumn);
    // 0.04 s a column, on a clock of single precision (steps of 1/256 s at noon).
    EXPECT_GE(took, c.columns * 36);
    EXPECT_LE(took, c.columns * 44 + 20);
    EXPECT_EQ(effectPlays(1), 1);
    EXPECT_EQ(effectPlays(4), 1);  // started even for an empty gauge
    // The looping bonus sound is discarded before the next stage's load.
    const auto discard = std::find(soundCalls.begin(), soundCalls.end(), "dws_DDiscard");
    EXPECT_NE(discard, soundCalls.end());
    EXPECT_EQ(game.CurrentStage, 2);
}

INSTANTIATE_TEST_SUITE_P(Gauges, FuelBonus,
                         ::testing::Values(BonusCase{109, 88}, BonusCase{21, 0}, BonusCase{22, 1},
                                           BonusCase{60, 39}),
                         [](const auto& i) { return vdtest::caseName("fuel", i.param.fuel); });

// Extra cars at every multiple of 30000, one per check, after a flag or a
// column of the fuel bonus. The track has two flags worth 100 and 200.
struct ExtraCase {
    int32_t score;
    int carsAtFirstFlag;
    int cars;               // given in the whole stage
    int32_t bonusCrossing;  // the multiple a bonus column crosses, or 0
};

class ExtraCar : public Stage, public ::testing::WithParamInterface<ExtraCase> {};

TEST_P(ExtraCar, ComesAtTheFlagOrColumnThatCrossesTheMultiple) {
    const ExtraCase c = GetParam();
    writeLevel(1, rowZeroTrack("..F.F..............."));
    screen->init_game();
    openSound();
    game.Score = c.score;
    int32_t seenAt = -1;
    watch([&] {
        if (seenAt < 0 && game.CarsLeft > 5 + c.carsAtFirstFlag) seenAt = game.Score;
    });
    game.HeroDirection = kRight;
    ASSERT_TRUE(runUntil([] { return game.FlagsTaken == 1; }, 2000));
    EXPECT_EQ(game.CarsLeft, 5 + c.carsAtFirstFlag);
    EXPECT_EQ(effectPlays(9), c.carsAtFirstFlag);
    finishStage();
    EXPECT_EQ(game.CarsLeft, 5 + c.cars);
    EXPECT_EQ(game.ExtraCarStep, 1 + c.cars);
    EXPECT_EQ(screen->car_label->caption(), twoDigits(5 + c.cars));
    EXPECT_EQ(effectPlays(9), c.cars);
    if (c.bonusCrossing != 0) {
        // The watch looks between columns: it sees the column that gave the car.
        EXPECT_GE(seenAt, c.bonusCrossing);
        EXPECT_LT(seenAt, c.bonusCrossing + kBonusPerColumn);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ExtraCar,
    ::testing::Values(ExtraCase{0, 0, 0, 0},
                      // the first flag's 100 points cross 30000
                      ExtraCase{29950, 1, 1, 0},
                      // the 25th bonus column crosses 30000
                      ExtraCase{29000, 0, 1, 30000},
                      // the first flag crosses 60000 with the step at 1: one car
                      // there, the second at the next flag
                      ExtraCase{59950, 1, 2, 0},
                      // a car at the first flag (step 1), the next during the bonus
                      ExtraCase{58000, 1, 2, 60000}),
    [](const auto& i) { return vdtest::caseName("score", i.param.score); });

// At the largest count an extra car keeps the count: wrapped round to a
// negative count, no crash could end the game any more.
TEST_F(Stage, AnExtraCarAtTheMostCarsKeepsTheCountAndStillMovesTheStep) {
    writeLevel(1, rowZeroTrack("..F.F..............."));
    screen->init_game();
    openSound();
    game.Score = 29950;
    game.CarsLeft = kMostCars;
    game.HeroDirection = kRight;
    ASSERT_TRUE(runUntil([] { return game.FlagsTaken == 1; }, 2000));
    EXPECT_EQ(game.CarsLeft, 32767);
    EXPECT_EQ(game.ExtraCarStep, 2);
    EXPECT_EQ(effectPlays(9), 1);
    EXPECT_EQ(screen->car_label->caption(), QStringLiteral("32767"));
}

}  // namespace
}  // namespace vindrel::flowtest
