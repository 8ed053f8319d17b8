// The level and stage loads, the timer switches, and the game-state tick's
// own work: the joystick poll, the end of a stun, the order of its checks.
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "game/controls/controls_state.h"
#include "game/sound/sound.h"
#include "support/case_name.h"

namespace vindrel::flowtest {
namespace {

// A single flag at column 2 of row 0.
const std::string kOneFlag = "..F.................";

class Load : public GameFlow {
protected:
    // GameFlow::SetUp has reset game to defaults, so these values are set after it.
    void SetUp() override {
        GameFlow::SetUp();
        game.CarsLeft = 5;
        game.ExtraCarStep = 1;
    }
    // True only if all five game timers run.
    bool allTimersOn() const {
        return screen->Game_Loop.enabled() && screen->Hitime1.enabled() &&
               screen->Hitime2.enabled() && screen->enemycar_timer.enabled() &&
               screen->Timer2.enabled();
    }
};

// Expected enemy timer interval and speed class for a level, a stage and the snail switch.
struct IntervalCase {
    int level, stage;
    bool snail;
    int interval, speedClass;
};

class EnemyInterval : public Load, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(EnemyInterval, ComesFromTheStageOrSnailModeAndChoosesTheSpeedClass) {
    const IntervalCase c = GetParam();
    writeLevel(c.level, rowZeroTrack(kOneFlag));
    // kOn or 0, as the engine's switches take.
    game.SnailMode = c.snail ? kOn : 0;
    loadLevel(c.level, c.stage);
    EXPECT_EQ(game.EnemyInterval, c.interval);
    EXPECT_EQ(screen->enemycar_timer.interval(), c.interval);
    EXPECT_EQ(game.EnemySpeedClass, c.speedClass);
    // Loading the next stage of the same level agrees with a level load.
    if (c.stage < 3) {
        game.CurrentStage = static_cast<int16_t>(c.stage + 1);
        screen->Load_Stage_Data();
        const auto& row = LevelTable[c.level];
        EXPECT_EQ(game.EnemyInterval,
                  c.snail ? 140 : (c.stage + 1 == 2 ? row.Interval2 : row.Interval3));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stages, EnemyInterval,
    ::testing::Values(IntervalCase{1, 1, false, 69, 2}, IntervalCase{1, 3, false, 62, 0},
                      IntervalCase{11, 3, false, 55, 1}, IntervalCase{25, 3, false, 48, 3},
                      IntervalCase{25, 3, true, 140, 2}, IntervalCase{1, 1, true, 140, 2}),
    [](const auto& i) {
        // A non-snail case passes an empty string, which leaves that part out of the name.
        return vdtest::caseName("level", i.param.level, "stage", i.param.stage,
                                i.param.snail ? "snail" : "");
    });

TEST_F(Load, PutsEveryEnemyCarOnTheFirstRoadCellFromTheBottom) {
    auto rows = rowZeroTrack(kOneFlag);
    // Closing (0, 23) leaves rows 22 and 23 all wall, so the scan reaches row 21, whose only road
    // cell is column 9; with one cell there, the order within a row is not tested.
    rows[23][0] = '#';
    rows[20] = "####F##.#..#########";  // a flag is no road cell
    rows[21] = "#########.##########";
    writeLevel(25, rows);
    // A preset direction shows that the load replaces it with kLeft.
    game.Enemies[1].Direction = kDown;
    loadLevel(25, 1);
    ASSERT_EQ(game.EnemyCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game.Enemies[i].CellX, 9) << i;
        EXPECT_EQ(game.Enemies[i].CellY, 21) << i;
        // 450 = 9 * 50 and 1050 = 21 * 50: the pixel position is the cell times 50.
        EXPECT_EQ(game.Enemies[i].X, 450) << i;
        EXPECT_EQ(game.Enemies[i].Y, 1050) << i;
        EXPECT_EQ(game.Enemies[i].Direction, kLeft) << i;
    }
}

TEST_F(Load, StartsTheStageAfreshAndSwitchesEveryTimerOn) {
    writeLevel(1, rowZeroTrack(kOneFlag));
    loadLevel(1);
    game.HeroDirection = kRight;
    // Three seconds of play and the dirty pause, stun and caption state below give the stage load
    // something to undo.
    advance(3000);
    screen->pause_game();
    screen->vars.Paused = kOn;
    screen->Image[5]->setPicture(sprite_form().Resume_Button.image());
    game.StunActive = kOn;
    game.EnemyStunned[1] = kOn;
    screen->flagstatus->setCaption(QStringLiteral(" 100 Pts"));
    screen->Load_Stage_Data();
    EXPECT_EQ(screen->vars.Paused, 0);
    EXPECT_EQ(screen->Image[5]->picture(), sprite_form().Pause_Button.image());
    EXPECT_TRUE(allTimersOn());
    EXPECT_EQ(screen->Hitime2.interval(), 37);
    EXPECT_EQ(game.StunActive, 0);
    EXPECT_EQ(game.EnemyStunned[1], 0);
    EXPECT_TRUE(screen->flagstatus->caption().isEmpty());
    EXPECT_EQ(game.HeroX, 0);
    EXPECT_EQ(game.HeroY, 0);
    EXPECT_EQ(game.ScrollX, 0);
    EXPECT_EQ(game.HeroDirection, kLeft);
    EXPECT_EQ(game.GameRunning, kOn);
    EXPECT_EQ(game.FuelLevel, 109);
    // The path array is cleared for each cell; ASSERT stops at the first nonzero cell instead of
    // reporting all 480.
    for (const auto& column : game.track_array_path)
        for (int16_t cell : column) ASSERT_EQ(cell, 0);
}

TEST_F(Load, InNuclearModeLeavesTheFuelTimerOffButFillsTheGauge) {
    writeLevel(1, rowZeroTrack(kOneFlag));
    game.NuclearMode = kOn;
    loadLevel(1);
    EXPECT_FALSE(screen->Timer2.enabled());
    EXPECT_TRUE(screen->Hitime2.enabled());
    // The gauge's 87 by 4 pixels equal the full fuel bar picture.
    EXPECT_EQ(region(*screen->Panel3D1, 22, 338, 87, 4), sprite_form().FUELBAR.image());
    // Pausing and resuming must not switch the fuel timer on in nuclear mode either.
    screen->pause_game();
    screen->Resume_game();
    EXPECT_FALSE(screen->Timer2.enabled());
}

struct SongCase {
    // -1 is on and 0 off; the song starts only when both are on.
    int16_t music, available;
    bool songStarted;
};

class LoadSong : public Load, public ::testing::WithParamInterface<SongCase> {};

TEST_P(LoadSong, EveryLoadStopsTheSoundsAndStartsTheSongOnlyWithMusicOn) {
    const SongCase c = GetParam();
    writeLevel(1, rowZeroTrack(kOneFlag));
    openSound();
    MusicEnabled = c.music;
    SoundAvailable = c.available;
    // The level load and the stage load are checked alike, each with the calls recorded since it
    // began.
    for (bool wholeLevel : {true, false}) {
        soundCalls.clear();
        if (wholeLevel)
            loadLevel(1);
        else
            screen->Load_Stage_Data();
        // An ASSERT inside the loop ends the test at the first failing load.
        ASSERT_GE(soundCalls.size(), 2u);
        EXPECT_EQ(soundCalls[0], "dws_DClear");
        EXPECT_EQ(soundCalls[1], "dws_MClear");
        EXPECT_EQ(std::count(soundCalls.begin(), soundCalls.end(), "dws_MPlay"),
                  c.songStarted ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, LoadSong,
                         ::testing::Values(SongCase{-1, -1, true}, SongCase{0, -1, false},
                                           SongCase{-1, 0, false}),
                         [](const auto& i) {
                             return vdtest::caseName("music", i.param.music, "available",
                                                     i.param.available);
                         });

TEST_F(Load, PauseStopsAllFiveTimersAndStopStopsAllButTheGameStateTick) {
    writeLevel(1, rowZeroTrack("...................F"));
    loadLevel(1);
    screen->pause_game();
    EXPECT_FALSE(screen->Game_Loop.enabled() || screen->Hitime1.enabled() ||
                 screen->Hitime2.enabled() || screen->enemycar_timer.enabled() ||
                 screen->Timer2.enabled());
    // While paused, a heading does not move the car: after 500 ms HeroX is unchanged.
    const int x = game.HeroX;
    game.HeroDirection = kRight;
    advance(500);
    EXPECT_EQ(game.HeroX, x);
    screen->Resume_game();
    EXPECT_TRUE(allTimersOn());
    advance(500);
    EXPECT_GT(game.HeroX, x);
    screen->stop_game();
    EXPECT_TRUE(screen->Game_Loop.enabled());
    EXPECT_FALSE(screen->Hitime1.enabled() || screen->Hitime2.enabled() ||
                 screen->enemycar_timer.enabled() || screen->Timer2.enabled());
}

TEST_F(Load, ALevelWithoutCarsShowsBAndItsStageLoadTheNumber) {
    writeLevel(12, rowZeroTrack(kOneFlag));
    loadLevel(12);
    // After loading level 12 the stage caption reads "B", while a stage load then shows the number
    // 1.
    EXPECT_EQ(screen->stagestatus->caption(), QStringLiteral("B"));
    EXPECT_EQ(screen->levelstatus->caption(), QStringLiteral("12"));
    screen->Load_Stage_Data();
    EXPECT_EQ(screen->stagestatus->caption(), QStringLiteral("1"));
}

class GameStateTick : public Load {};

TEST_F(GameStateTick, PollsTheJoystickOnEveryTickAlsoDuringTheExplosion) {
    writeLevel(1, rowZeroTrack(kOneFlag));
    loadLevel(1);
    auto polls = [this] {
        return std::count_if(hookCalls.begin(), hookCalls.end(),
                             [](const HookCall& h) { return h.name == "PollJoystick"; });
    };
    // Polls happen only with both switches on: none while the joystick is absent, and about ten in
    // 350 ms when present, one per 35 ms tick.
    JoystickEnabled = kOn;
    JoystickPresent = 0;
    advance(350);
    EXPECT_EQ(polls(), 0);
    JoystickPresent = kOn;
    advance(350);
    EXPECT_NEAR(static_cast<double>(polls()), 10, 1);
    long duringExplosion = 0;
    watch([&] {
        // Takes the poll count at the first millisecond the explosion animation is seen busy.
        if (screen->vars.AnimationBusy != 0 && duringExplosion == 0) duringExplosion = polls();
    });
    game.CarCrashed = kOn;
    ASSERT_TRUE(runUntil([] { return game.CarCrashed == 0; }, 40));
    // Some 2.4 s of explosion at one poll every 35 ms.
    EXPECT_GE(polls() - duringExplosion, 65);
    // SetUp does not reset these globals, so the test switches them off itself.
    JoystickEnabled = 0;
    JoystickPresent = 0;
}

TEST_F(GameStateTick, EndsAStunOnceTheRenderTicksHavePassedItsEnd) {
    writeLevel(1, rowZeroTrack(kOneFlag));
    loadLevel(1);
    advance(100);
    const int32_t raisedAt = game.TickCount;
    game.StunActive = kOn;
    // With the end 20 ticks after now, the stun must still hold at raisedAt + 20 and end from
    // raisedAt + 21 on.
    game.StunEndTick = raisedAt + 20;
    game.EnemyStunned[0] = game.EnemyStunned[1] = kOn;
    int32_t endedAt = -1;
    int32_t lastSeenOn = -1;
    watch([&] {
        if (game.StunActive != 0) lastSeenOn = game.TickCount;
        if (game.StunActive == 0 && endedAt < 0) endedAt = game.TickCount;
    });
    ASSERT_TRUE(runUntil([] { return game.StunActive == 0; }, 1000));
    EXPECT_GE(endedAt, raisedAt + 21);
    // The end is checked on the game-state tick, so TickCount may have moved up to three further
    // by then.
    EXPECT_LE(endedAt, raisedAt + 21 + 3);  // within one game-state tick
    EXPECT_GE(lastSeenOn, raisedAt + 20);
    EXPECT_EQ(game.EnemyStunned[0], 0);
    EXPECT_EQ(game.EnemyStunned[1], 0);
}

// The tick that sees the stun's end tick itself keeps the stun; the next
// one ends it.
struct StunEndCase {
    const char* name;
    int32_t ticksPastEnd;
    bool ends;
};

class StunEnd : public GameStateTick, public ::testing::WithParamInterface<StunEndCase> {};

TEST_P(StunEnd, EndsOnlyAfterItsEndTick) {
    const StunEndCase& c = GetParam();
    writeLevel(1, rowZeroTrack(kOneFlag));
    loadLevel(1);
    // With every timer off, only the single Game_Loop_Timer call below acts.
    freeze();
    game.StunActive = kOn;
    game.StunEndTick = 500;
    game.EnemyStunned[0] = kOn;
    // Offsets -1, 0 and +1 from 500 show the stun ends only when TickCount is strictly past
    // StunEndTick.
    game.TickCount = 500 + c.ticksPastEnd;
    screen->Game_Loop_Timer();
    EXPECT_EQ(game.StunActive, c.ends ? 0 : kOn);
    EXPECT_EQ(game.EnemyStunned[0], c.ends ? 0 : kOn);
}

INSTANTIATE_TEST_SUITE_P(Ticks, StunEnd,
                         ::testing::Values(StunEndCase{"OneBefore", -1, false},
                                           StunEndCase{"AtTheEndTick", 0, false},
                                           StunEndCase{"OnePast", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pending level beyond the last one is the won game; the last level itself
// is loaded like any other.
struct PendingLevelCase {
    const char* name;
    int16_t level;
    bool won;
};

class PendingLevel : public GameStateTick,
                     public ::testing::WithParamInterface<PendingLevelCase> {};

TEST_P(PendingLevel, LoadsItOrEndsTheGameAsWon) {
    const PendingLevelCase& c = GetParam();
    writeLevel(1, rowZeroTrack(kOneFlag));
    // Level 25's file exists so that its load completes without a message box.
    writeLevel(25, rowZeroTrack(kOneFlag));
    loadLevel(1);
    freeze();
    game.CurrentLevel = c.level;
    game.CurrentStage = 1;
    game.LevelPending = kOn;
    screen->Game_Loop_Timer();
    EXPECT_EQ(game.GameOver, c.won ? kOn : 0);
    EXPECT_EQ(screen->vars.GameWon, c.won ? kOn : 0);
    // A won game keeps LevelPending on; a loaded level clears it. CurrentLevel is left at c.level
    // either way.
    EXPECT_EQ(game.LevelPending, c.won ? kOn : 0);
    EXPECT_EQ(game.CurrentLevel, c.level);
}

INSTANTIATE_TEST_SUITE_P(Levels, PendingLevel,
                         ::testing::Values(PendingLevelCase{"LastLevel25", 25, false},
                                           PendingLevelCase{"Beyond26", 26, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStateTick, AGameOverComesBeforeAPendingLevelOrACrash) {
    // The Game Over box is the expected outcome here.
    noBoxesExpected = false;
    writeLevel(1, rowZeroTrack(kOneFlag));
    loadLevel(1);
    game.GameOver = kOn;  // as Esc raises it
    game.LevelPending = kOn;
    game.CarCrashed = kOn;
    ASSERT_TRUE(runUntil([this] { return !boxes.empty(); }, 40));
    // The prompt separates its lines with a lone '\r' and shows level, stage and score.
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("Game Over!!!\rLevel: 1 Stage: 1 Score: 0"));
    // CarsLeft staying 5 and LevelPending staying on show the crash and the level change were both
    // skipped.
    EXPECT_EQ(game.CarsLeft, 5);  // no explosion, no car lost
    EXPECT_EQ(game.LevelPending, kOn);
    EXPECT_FALSE(screen->Game_Loop.enabled());
}

}  // namespace
}  // namespace vindrel::flowtest
