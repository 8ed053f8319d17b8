// The game-state tick: the crash and its explosion, the stage restarted with
// its taken flags, the last car, the won game, and a restored saved game.
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "game/engine/saved_game.h"
#include "game/frontend/data_folder.h"
#include "game/sound/sound.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/sound_toolkit.h"

namespace vindrel::flowtest {
namespace {

const std::string kFiveFlags = "..F.F.S.F.F.........";

class Crash : public GameFlow {
protected:
    void driveToFlags(int n) {
        game.HeroDirection = kRight;
        ASSERT_TRUE(runUntil([n] { return game.FlagsTaken == n; }, 5000));
    }
    bool radarDot(const platform::Surface& dot, int column, int row) {
        return region(sprite_form().radar_screen_main, 5 * column, 5 * row, 5, 5) == dot.image();
    }
    bool greyOnTrack(int column, int row) {
        return region(Entire_Track().track_bitmap, 50 * column, 50 * row, 50, 50) ==
               sprite_form().greytile.image();
    }
};

TEST_F(Crash, ExplodesInFifteenFramesAndRestartsTheStageWithItsTakenFlags) {
    writeLevel(1, rowZeroTrack(kFiveFlags));
    screen->init_game();
    openSound();
    driveToFlags(2);
    ASSERT_EQ(game.HeroX, 180);
    ASSERT_EQ(game.Score, 300);

    // Watch the explosion's corner of the track window.
    const int ex = game.HeroX + 12, ey = game.HeroY + 12;
    std::vector<int64_t> frameTimes;
    std::vector<QImage> frames;
    bool timersStopped = false;
    watch([&] {
        if (screen->vars.AnimationBusy == 0) return;
        if (frames.empty())
            timersStopped = !screen->Hitime2.enabled() && !screen->Hitime1.enabled() &&
                            !screen->enemycar_timer.enabled() && !screen->Timer2.enabled() &&
                            screen->Game_Loop.enabled();
        QImage now = region(*screen->Picture1, ex, ey, 32, 31);
        if (frames.empty() || frames.back() != now) {
            frames.push_back(now);
            frameTimes.push_back(platform::nowMs());
        }
    });
    game.CarCrashed = kOn;  // as a collision raises it
    // The next game-state tick runs the whole explosion.
    ASSERT_TRUE(runUntil([] { return game.CarCrashed == 0; }, 40));
    // The timers of the car, the enemies, the render and the fuel stopped.
    EXPECT_TRUE(timersStopped);

    ASSERT_EQ(frames.size(), 15u);
    // Frame i is the track, the car and explosion frame 1, 2, 3, 4, 5, 1, ...
    // drawn 12 pixels into the car's sprite.
    for (int i = 0; i < 15; ++i) {
        platform::Picture expected(500, 400);
        platform::BitBlt(expected, 0, 0, 500, 400, Entire_Track().track_bitmap, 0, 0,
                         platform::SRCCOPY);
        DrawMaskedSprite(sprite_form().hero_sprites, kRight, 180, 0, 48, 40, expected);
        DrawMaskedSprite(sprite_form().explosion, static_cast<int16_t>(i % 5 + 1), 192, 12, 32, 31,
                         expected);
        EXPECT_EQ(frames[i], region(expected, ex, ey, 32, 31)) << i;
    }
    for (size_t i = 1; i < frameTimes.size(); ++i)
        EXPECT_NEAR(static_cast<double>(frameTimes[i] - frameTimes[i - 1]), 160, 5) << i;
    // Five frames, three times over.
    for (size_t i = 0; i + 5 < frames.size(); ++i) EXPECT_EQ(frames[i], frames[i + 5]) << i;
    for (size_t i = 0; i < 5; ++i)
        for (size_t j = i + 1; j < 5; ++j) EXPECT_NE(frames[i], frames[j]) << i << " " << j;
    EXPECT_EQ(effectPlays(2), 1);

    // One car lost; the stage starts again with flags 0 and 1 still taken.
    EXPECT_EQ(game.CarsLeft, 4);
    EXPECT_EQ(screen->car_label->caption(), QStringLiteral("04"));
    EXPECT_EQ(game.CarCrashed, 0);
    EXPECT_EQ(game.CurrentLevel, 1);
    EXPECT_EQ(game.CurrentStage, 1);
    EXPECT_EQ(game.HeroX, 0);
    EXPECT_EQ(game.HeroDirection, kLeft);
    EXPECT_EQ(game.FuelLevel, 109);
    EXPECT_EQ(game.GameRunning, kOn);
    EXPECT_TRUE(screen->Hitime2.enabled());
    EXPECT_TRUE(screen->Hitime1.enabled());
    EXPECT_TRUE(screen->enemycar_timer.enabled());
    EXPECT_EQ(game.LastFlagIndex, 4);
    const int taken[] = {-1, -1, 0, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(game.FlagList[i].Taken, taken[i]) << i;
    EXPECT_TRUE(greyOnTrack(2, 0));
    EXPECT_TRUE(greyOnTrack(4, 0));
    EXPECT_FALSE(greyOnTrack(6, 0));
    EXPECT_TRUE(radarDot(sprite_form().radtile, 2, 0));
    EXPECT_TRUE(radarDot(sprite_form().radtile, 4, 0));
    EXPECT_TRUE(radarDot(sprite_form().rad_flag, 6, 0));
    EXPECT_TRUE(radarDot(sprite_form().rad_flag, 10, 0));
    EXPECT_EQ(game.FlagsLeft, 3);
    EXPECT_EQ(game.FlagsTaken, 0);
    EXPECT_EQ(game.DoubleScore, 0);
    EXPECT_EQ(game.Score, 300);

    // The taken flags give nothing again; the special flag is now the first.
    driveToFlags(1);
    EXPECT_EQ(game.HeroX, 280);
    EXPECT_EQ(game.Score, 300 + 200);
    EXPECT_EQ(screen->flagstatus->caption(), QStringLiteral("2 x 100 Pts"));
}

TEST_F(Crash, ALevelJumpDuringTheExplosionEndsTheCrashThere) {
    writeLevel(1, rowZeroTrack(kFiveFlags));
    writeLevel(6, rowZeroTrack(kFiveFlags));
    writeLevel(7, rowZeroTrack(kFiveFlags));
    screen->init_game();
    // The cheat dialog's level jump, reached through F6 while the explosion
    // waits between frames, loads the bonus level 6: the rest of the crash
    // belonged to the game the jump left.
    bool jumped = false;
    watch([&] {
        if (screen->vars.AnimationBusy == 0 || jumped) return;
        jumped = true;
        screen->stop_game();
        game.CurrentLevel = 6;
        game.CurrentStage = 1;
        screen->Load_Level_Data();
    });
    game.CarCrashed = kOn;
    ASSERT_TRUE(runUntil([&] { return jumped && screen->vars.AnimationBusy == 0; }, 3000));
    advance(500);
    EXPECT_EQ(game.CurrentLevel, 6);
    EXPECT_EQ(game.CurrentStage, 1);
    EXPECT_EQ(game.LevelPending, 0);
    EXPECT_EQ(game.CarCrashed, 0);
    EXPECT_EQ(game.CarsLeft, 4);  // the car was lost on level 1
    EXPECT_EQ(game.GameRunning, kOn);
    EXPECT_TRUE(screen->Hitime2.enabled());
}

TEST_F(Crash, ANewGameDuringTheFuelBonusStopsTheCount) {
    writeLevel(1, rowZeroTrack("..F................."));
    screen->init_game();
    bool restarted = false;
    watch([&] {
        if (restarted || !screen->vars.FuelBonusRunning || game.Score < 1000) return;
        restarted = true;
        screen->init_game();
    });
    game.HeroDirection = kRight;
    ASSERT_TRUE(runUntil([&] { return restarted && !screen->vars.FuelBonusRunning; }, 6000));
    advance(500);
    EXPECT_EQ(game.Score, 0);  // no bonus column counted into the new game
    EXPECT_EQ(game.CurrentStage, 1);
    EXPECT_EQ(game.GameRunning, kOn);
    EXPECT_EQ(game.FlagsLeft, 1);
}

TEST_F(Crash, TheLastCarEndsTheGameWithTheGameOverMessage) {
    noBoxesExpected = false;
    writeLevel(3, rowZeroTrack(kFiveFlags));
    game.ExtraCarStep = 1;
    loadLevel(3, 2);
    game.Score = 700;
    game.CarsLeft = 1;
    size_t hooksAtBox = 99;
    answer = [&](const platform::MsgBoxRequest&) {
        hooksAtBox = hookCalls.size();
        return static_cast<int>(platform::vbOK);
    };
    game.CarCrashed = kOn;
    ASSERT_TRUE(runUntil([] { return game.GameOver != 0; }, 3000));
    EXPECT_EQ(game.CarsLeft, 0);
    EXPECT_EQ(screen->car_label->caption(), QStringLiteral("00"));
    EXPECT_EQ(game.CarCrashed, kOn);
    EXPECT_TRUE(boxes.empty());

    ASSERT_TRUE(runUntil([this] { return !boxes.empty(); }, 40));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("Game Over!!!\rLevel: 3 Stage: 2 Score: 700"));
    EXPECT_EQ(boxes[0].style, platform::vbOKOnly);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Vindrel"));
    EXPECT_EQ(hooksAtBox, 0u);
    ASSERT_EQ(hookCalls.size(), 1u);
    EXPECT_EQ(hookCalls[0].name, "CheckHighScore");
    EXPECT_EQ(hookCalls[0].level, 3);
    EXPECT_EQ(hookCalls[0].stage, 2);
    EXPECT_EQ(hookCalls[0].score, 700);

    EXPECT_FALSE(screen->Game_Loop.enabled());
    EXPECT_FALSE(screen->Hitime2.enabled());
    EXPECT_EQ(game.GameRunning, 0);
    EXPECT_EQ(game.CurrentLevel, 3);
    EXPECT_EQ(game.CurrentStage, 2);
    EXPECT_EQ(screen->Picture1->image(), sprite_form().intro_picture.image());
    EXPECT_EQ(screen->radar_screen->image(), sprite_form().radar_screen.image());
    advance(1000);  // nothing more happens
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(hookCalls.size(), 1u);
    EXPECT_EQ(screen->Picture1->image(), sprite_form().intro_picture.image());
}

TEST_F(Crash, TheLastFlagOfLevel25EndsTheGameAsWonWithTheWinnerSong) {
    writeLevel(25, rowZeroTrack("..F................."));
    writeFile(appDir.filePath("you_won.mid").toStdString(), shortSong());
    openSound(true);
    MusicEnabled = 0;  // the winner song plays whatever the switches say
    game.CarsLeft = 5;
    game.ExtraCarStep = 1;
    loadLevel(25, 3);
    EXPECT_EQ(game.EnemyInterval, 48);
    EXPECT_EQ(game.EnemySpeedClass, 3);
    EXPECT_FALSE(platform::soundtest::songPlaying());

    game.HeroDirection = kRight;
    ASSERT_TRUE(runUntil([] { return game.CurrentLevel == 26; }, 5000));
    EXPECT_EQ(game.LevelPending, kOn);
    EXPECT_EQ(game.CurrentStage, 1);
    ASSERT_TRUE(runUntil([] { return game.GameOver != 0; }, 40));
    EXPECT_EQ(screen->vars.GameWon, kOn);
    EXPECT_TRUE(hookCalls.empty());
    ASSERT_TRUE(runUntil([this] { return hookCalls.size() == 2; }, 40));
    EXPECT_EQ(hookCalls[0].name, "showWinnerForm");
    EXPECT_TRUE(hookCalls[0].songPlaying);
    EXPECT_EQ(hookCalls[1].name, "CheckHighScore");
    EXPECT_EQ(hookCalls[1].level, 25);
    EXPECT_EQ(hookCalls[1].stage, 3);
    EXPECT_TRUE(platform::soundtest::songPlaying());
    EXPECT_FALSE(screen->Game_Loop.enabled());
    EXPECT_EQ(game.GameRunning, 0);
    EXPECT_EQ(screen->Picture1->image(), sprite_form().intro_picture.image());
    EXPECT_EQ(game.GameOver, kOn);
    EXPECT_EQ(game.LevelPending, kOn);
}

TEST_F(Crash, ARestoredGameGoesOnWithItsScoreLevelStageCarsAndFlags) {
    writeLevel(2, rowZeroTrack(kFiveFlags));
    SaveRecord saved;
    saved.Score = 12345;
    saved.Level = 2;
    saved.Stage = 3;
    saved.Cars = 3;
    saved.ExtraCarStep = 1;
    const int columns[] = {2, 4, 6, 8, 10};
    for (int i = 0; i < 5; ++i)
        saved.FlagList[i] = {static_cast<int16_t>(columns[i]), 0,
                             static_cast<int16_t>(i == 2 ? kSpecialFlag : kFlag),
                             static_cast<int16_t>(i == 0 || i == 2 ? kOn : 0)};
    saved.LastFlagIndex = 4;
    saved.FlagsLeft = 3;
    saved.FlagsTaken = 2;
    saved.DoubleScore = kOn;
    ASSERT_TRUE(platform::writeRecord(saveGamePath(), 1, packSaveRecord(saved)));
    noBoxesExpected = false;
    answer = [](const platform::MsgBoxRequest& r) {
        return static_cast<int>(r.title == QStringLiteral("Restore Game") ? platform::vbYes
                                                                          : platform::vbOK);
    };

    screen->init_game();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(screen->vars.Restored, 0);
    EXPECT_EQ(game.Score, 12345);
    EXPECT_EQ(screen->score_label->caption(), QStringLiteral(" 12345"));
    EXPECT_EQ(screen->levelstatus->caption(), QStringLiteral("2"));
    EXPECT_EQ(screen->stagestatus->caption(), QStringLiteral("3"));
    EXPECT_EQ(screen->car_label->caption(), QStringLiteral("03"));
    EXPECT_EQ(game.EnemyInterval, 62);  // level 2's third stage
    EXPECT_EQ(game.FlagsLeft, 3);
    EXPECT_EQ(game.FlagsTaken, 2);
    EXPECT_EQ(game.DoubleScore, kOn);
    EXPECT_TRUE(greyOnTrack(2, 0));
    EXPECT_TRUE(greyOnTrack(6, 0));
    EXPECT_FALSE(greyOnTrack(4, 0));
    advance(20);  // a frame wipes the dots of the taken flags
    EXPECT_TRUE(radarDot(sprite_form().radtile, 2, 0));
    EXPECT_TRUE(radarDot(sprite_form().radtile, 6, 0));
    EXPECT_TRUE(radarDot(sprite_form().rad_flag, 4, 0));
    EXPECT_TRUE(platform::fileExists(saveGamePath()));

    // The next flag is the third of the stage, doubled.
    driveToFlags(3);
    EXPECT_EQ(game.HeroX, 180);
    EXPECT_EQ(game.Score, 12345 + 600);
    EXPECT_EQ(screen->flagstatus->caption(), QStringLiteral("2 x 300 Pts"));
    // The taken special flag is passed without points; then the last two.
    ASSERT_TRUE(runUntil([] { return game.CurrentLevel == 3; }, 10000));
    EXPECT_EQ(game.Score, 12345 + 600 + 800 + 1000 + 88 * 29);
    EXPECT_EQ(game.CarsLeft, 3);
}

// Esc or the exit button while a finished stage's fuel bonus is counted asks
// to save the game: the saved stage has no flag left, so the restored game
// goes on at the next stage with its flags fresh.
TEST_F(Crash, AGameSavedDuringTheFuelBonusRestoresAStageThatCanEnd) {
    noBoxesExpected = false;
    writeLevel(1, rowZeroTrack("..F................."));
    screen->init_game();
    answer = [](const platform::MsgBoxRequest& r) {
        return static_cast<int>(r.style == platform::vbYesNo ? platform::vbYes : platform::vbOK);
    };
    bool saved = false;
    watch([&] {
        if (!saved && game.FlagsTaken == 1 && game.CurrentStage == 1) {
            saved = true;
            screen->SaveGame();
        }
    });
    game.HeroDirection = kRight;
    ASSERT_TRUE(runUntil([] { return game.CurrentStage == 2; }, 6000));
    ASSERT_TRUE(saved);
    probe.setEnabled(false);

    screen->init_game();  // a new game, the saved one accepted
    EXPECT_EQ(game.CurrentLevel, 1);
    EXPECT_EQ(game.CurrentStage, 2);
    EXPECT_GT(game.FlagsLeft, 0);
    bool untaken = false;
    for (int i = 0; i <= game.LastFlagIndex; ++i) untaken = untaken || game.FlagList[i].Taken == 0;
    EXPECT_TRUE(untaken);
}

// Closing the window while a handler waits in its loop (the fuel count at a
// stage end, the explosion) ends the program there: the loop stops, the next
// stage never loads, and nothing reaches the sound toolkit after it closed.
enum class WaitLoop { FuelCount, Explosion };

struct CloseCase {
    const char* name;
    WaitLoop loop;
};

class CloseDuringAWait : public GameFlow, public ::testing::WithParamInterface<CloseCase> {
protected:
    void SetUp() override {
        GameFlow::SetUp();
        platform::setEndProgramHandler([this] { ++ended; });
    }
    void TearDown() override {
        platform::setEndProgramHandler({});
        SoundClosed = false;
        GameFlow::TearDown();
    }
    int ended = 0;
};

TEST_P(CloseDuringAWait, EndsThereAndLeavesTheClosedToolkitAlone) {
    writeLevel(1, rowZeroTrack("..F.......F........."));
    screen->init_game();
    openSound();
    const bool fuel = GetParam().loop == WaitLoop::FuelCount;
    bool closed = false;
    int32_t scoreAtClose = 0;
    uint32_t loadsAtClose = 0;
    watch([&] {
        if (closed) return;
        if (fuel ? !screen->vars.FuelBonusRunning || game.Score < 1000
                 : screen->vars.AnimationBusy == 0)
            return;
        closed = true;
        scoreAtClose = game.Score;
        loadsAtClose = screen->vars.loadCount;
        screen->close();  // the close box
    });
    if (fuel) {
        game.HeroDirection = kRight;
        game.FlagsLeft = 1;  // the first flag ends the stage
    } else {
        game.CarCrashed = kOn;
    }
    ASSERT_TRUE(runUntil([&] { return closed; }, 6000));
    const size_t killedAt = soundCalls.size();
    advance(5000);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(game.Score, scoreAtClose);
    EXPECT_EQ(screen->vars.loadCount, loadsAtClose) << "a stage was loaded after the close";
    EXPECT_EQ(game.CurrentStage, 1);
    ASSERT_FALSE(soundCalls.empty());
    EXPECT_EQ(soundCalls.back(), "dws_Kill");
    EXPECT_EQ(soundCalls.size(), killedAt);
    EXPECT_FALSE(platform::soundtest::isOpen());
}

INSTANTIATE_TEST_SUITE_P(Loops, CloseDuringAWait,
                         ::testing::Values(CloseCase{"FuelCount", WaitLoop::FuelCount},
                                           CloseCase{"Explosion", WaitLoop::Explosion}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vindrel::flowtest
