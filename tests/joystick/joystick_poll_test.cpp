// The joystick in the game: the start-up probe, the poll's thresholds and
// order, button 1 as a Space keystroke through the playing screen, the poll
// in the game-state tick, and the calibration.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QWindow>

#include "game/controls/controls_hooks.h"
#include "game/controls/controls_state.h"
#include "game/controls/joystick.h"
#include "game/controls/player_controls.h"
#include "game/engine/engine_hooks.h"
#include "gameflow/flow_fixture.h"
#include "platform/files.h"
#include "platform/joystick.h"
#include "platform/send_keys.h"

namespace vindrel {
namespace {

using flowtest::GameFlow;
using flowtest::openTrack;

// SDL's axis value that joyGetPos reports as `pos`.
int axisFor(int pos) {
    // For example, pos 0 gives -32768 and pos 65535 gives 32767, so each axis reads back exactly
    // as pos.
    return pos - 32768;
}

// The joystick switches, the maxima, the records and KeyCodes are shared globals. They are reset
// before each test and again after it, and TearDown also unplugs the stick and drops the send-keys
// handler.
class JoystickGame : public GameFlow {
protected:
    void SetUp() override {
        GameFlow::SetUp();
        JoystickPresent = JoystickEnabled = 0;
        JoyXMax = JoyYMax = 0;
        JoyCaps = {};
        JoyInfo = {};
        KeyCodes = {37, 39, 38, 40};
    }
    void TearDown() override {
        platform::joytest::detachVirtual();
        platform::setSendKeysHandler({});
        KeyCodes = {37, 39, 38, 40};
        JoystickPresent = JoystickEnabled = 0;
        GameFlow::TearDown();
    }
    // Sets axes 0 and 1 so that joyGetPos reports exactly x and y.
    void stick(int x, int y) {
        platform::joytest::setAxis(0, axisFor(x));
        platform::joytest::setAxis(1, axisFor(y));
    }
    std::vector<QString> sent;
    // Records every key string the game sends instead of delivering it.
    void recordKeys() {
        platform::setSendKeysHandler([this](const QString& k) { sent.push_back(k); });
    }
};

// Detection happens once, in DetectJoystick. A stick attached afterwards is never polled by the
// game-state tick, even with JoystickEnabled on, so a hard-left stick leaves the heading down.
TEST_F(JoystickGame, NoJoystickAtStartUpLeavesItAbsentAndTheTickNeverPolls) {
    DetectJoystick();
    EXPECT_EQ(JoystickPresent, 0);
    EXPECT_EQ(JoyXMax, 0);
    EXPECT_EQ(JoyYMax, 0);

    installControlsHooks();
    JoystickEnabled = kOn;
    ASSERT_TRUE(platform::joytest::attachVirtual(2, 1));  // plugged in too late
    // Hard left on X and centred on Y, which would turn the car left if it were polled.
    stick(0, 32768);
    writeLevel(1, openTrack());
    loadLevel(1);
    freeze();
    game.HeroDirection = kDown;
    screen->Game_Loop_Timer();
    EXPECT_EQ(game.HeroDirection, kDown);
}

// The maxima come from the stick's reported ranges, 65535 on both axes.
TEST_F(JoystickGame, AJoystickAtStartUpIsPresentWithItsMaxima) {
    ASSERT_TRUE(platform::joytest::attachVirtual(2, 1));
    DetectJoystick();
    EXPECT_EQ(JoystickPresent, kOn);
    EXPECT_EQ(JoyXMax, 65535);
    EXPECT_EQ(JoyYMax, 65535);
}

TEST_F(JoystickGame, AStickWithOneAxisIsNoJoystick) {
    ASSERT_TRUE(platform::joytest::attachVirtual(1, 1));
    DetectJoystick();
    EXPECT_EQ(JoystickPresent, 0);
    EXPECT_EQ(JoyXMax, 0);
}

// tenthRoundedEven takes a tenth and sends exact halves to the even neighbour: 5 gives 0, 15 gives
// 2, 25 gives 2, 35 gives 4, 1015 gives 102, and 65535 (6553.5) gives 6554.
TEST(JoystickRounding, ATenthGoesToTheNearestAndAHalfToTheEvenNeighbour) {
    const std::pair<int, int> cases[] = {{0, 0},      {4, 0},        {5, 0},       {6, 1},
                                         {15, 2},     {24, 2},       {25, 2},      {26, 3},
                                         {35, 4},     {1000, 100},   {1004, 100},  {1005, 100},
                                         {1015, 102}, {65525, 6552}, {65535, 6554}};
    for (auto [max, tenth] : cases) EXPECT_EQ(tenthRoundedEven(max), tenth) << max;
}

// One poll: the maxima set by hand, the stick position, and the heading before and the one
// expected after.
struct PollCase {
    const char* name;
    int xMax, yMax;
    int x, y;
    int16_t before, after;
};

void PrintTo(const PollCase& c, std::ostream* os) {
    *os << c.name;
}

class PollThresholds : public JoystickGame, public ::testing::WithParamInterface<PollCase> {};

// Besides the heading, the poll stores the raw position in JoyLastX and JoyLastY.
TEST_P(PollThresholds, SetsTheHeadingFromTheStick) {
    const PollCase& c = GetParam();
    ASSERT_TRUE(platform::joytest::attachVirtual(2, 1));
    JoyXMax = c.xMax;
    JoyYMax = c.yMax;
    stick(c.x, c.y);
    game.HeroDirection = c.before;
    PollJoystick();
    EXPECT_EQ(game.HeroDirection, c.after);
    EXPECT_EQ(JoyLastX, c.x);
    EXPECT_EQ(JoyLastY, c.y);
}

// With cx a rounded tenth of the maximum, the table expects a turn only strictly below 3*cx or
// above 7*cx. Y is decided after X, so a corner ends on the vertical heading. For a maximum of
// 65535, cx is 6554 and the dead zone runs from 19662 to 45878.
INSTANTIATE_TEST_SUITE_P(
    Table, PollThresholds,
    ::testing::Values(
        // Maximum 1000: cx 100, left below 300, right above 700, both ends kept.
        PollCase{"max1000_x299_left", 1000, 1000, 299, 500, kDown, kLeft},
        PollCase{"max1000_x300_unchanged", 1000, 1000, 300, 500, kDown, kDown},
        PollCase{"max1000_x700_unchanged", 1000, 1000, 700, 500, kDown, kDown},
        PollCase{"max1000_x701_right", 1000, 1000, 701, 500, kDown, kRight},
        PollCase{"max1000_y299_up", 1000, 1000, 500, 299, kLeft, kUp},
        PollCase{"max1000_y300_unchanged", 1000, 1000, 500, 300, kLeft, kLeft},
        PollCase{"max1000_y700_unchanged", 1000, 1000, 500, 700, kLeft, kLeft},
        PollCase{"max1000_y701_down", 1000, 1000, 500, 701, kLeft, kDown},
        // Maximum 25: cx 2 (2.5 to the even neighbour), left below 6, right above 14.
        PollCase{"max25_x5_left", 25, 25, 5, 10, kUp, kLeft},
        PollCase{"max25_x6_unchanged", 25, 25, 6, 10, kUp, kUp},
        PollCase{"max25_x14_unchanged", 25, 25, 14, 10, kUp, kUp},
        PollCase{"max25_x15_right", 25, 25, 15, 10, kUp, kRight},
        // Both maxima 0: any X above 0 is right, then any Y above 0 is down.
        PollCase{"max0_x1_right", 0, 0, 1, 0, kUp, kRight},
        PollCase{"max0_x1_y1_down", 0, 0, 1, 1, kUp, kDown},
        PollCase{"max0_x0_y0_unchanged", 0, 0, 0, 0, kUp, kUp},
        // A centred stick keeps the heading; a corner gives the vertical one.
        PollCase{"centred_keeps_heading", 65535, 65535, 32768, 32768, kRight, kRight},
        PollCase{"centred_keeps_none", 65535, 65535, 32767, 32767, kNone, kNone},
        PollCase{"up_left_corner_up", 65535, 65535, 0, 0, kRight, kUp},
        PollCase{"down_right_corner_down", 65535, 65535, 65535, 65535, kLeft, kDown},
        PollCase{"up_right_corner_up", 65535, 65535, 65535, 0, kLeft, kUp}),
    [](const ::testing::TestParamInfo<PollCase>& info) { return std::string(info.param.name); });

// With no stick attached the read fails, and neither the heading nor the stored position changes.
TEST_F(JoystickGame, AFailedPollChangesNothing) {
    JoyLastX = 123;
    game.HeroDirection = kUp;
    PollJoystick();  // no joystick
    EXPECT_EQ(game.HeroDirection, kUp);
    EXPECT_EQ(JoyLastX, 123);
}

// Only button 1 (index 0) sends a Space, as the string "{ }". It is sent again on every poll while
// held, not only when first pressed.
TEST_F(JoystickGame, AHeldButtonSendsOneSpaceEveryPoll) {
    recordKeys();
    ASSERT_TRUE(platform::joytest::attachVirtual(2, 2));
    JoyXMax = JoyYMax = 65535;
    stick(32768, 32768);
    PollJoystick();
    EXPECT_TRUE(sent.empty());
    platform::joytest::setButton(1, true);  // button 2 is not the stun
    PollJoystick();
    EXPECT_TRUE(sent.empty());
    platform::joytest::setButton(0, true);
    for (int i = 0; i < 3; ++i) PollJoystick();
    EXPECT_EQ(sent, (std::vector<QString>{"{ }", "{ }", "{ }"}));
}

// The playing screen with a game in level 1, shown and active, its timers
// still so that the test runs the poll itself; an enemy car in the player's
// column.
class JoystickButtonOnScreen : public JoystickGame {
protected:
    // The level is loaded and the screen shown and focused before the stick is attached. The focus
    // check ensures a queued key can reach this window. Button 1 is already held, so each test
    // needs only one poll.
    void SetUp() override {
        JoystickGame::SetUp();
        writeLevel(1, openTrack());
        loadLevel(1);
        freeze();
        game.GameRunning = kOn;
        place(0, 0, kRight);
        ASSERT_GT(game.EnemyCount, 0);
        game.Enemies[0].CellX = 0;
        screen->show();
        screen->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QGuiApplication::focusWindow(), screen->windowHandle());
        ASSERT_TRUE(platform::joytest::attachVirtual(2, 1));
        JoyXMax = JoyYMax = 65535;
        stick(32768, 32768);
        platform::joytest::setButton(0, true);
    }
};

// The key is queued rather than handled inside PollJoystick, so the stun only shows after the
// event loop runs. The heading stays right because Space is not bound to a direction.
TEST_F(JoystickButtonOnScreen, ArrivesAsASpaceThatStuns) {
    ASSERT_EQ(game.StunActive, 0);
    PollJoystick();
    EXPECT_EQ(game.StunActive, 0);  // queued, not handled inside the poll
    QApplication::processEvents();
    EXPECT_EQ(game.StunActive, kOn);
    EXPECT_EQ(game.EnemyStunned[0], kOn);
    EXPECT_EQ(game.HeroDirection, kRight);
}

TEST_F(JoystickButtonOnScreen, SteersInsteadWhenSpaceIsBoundToADirection) {
    // Once Space is bound as the fourth key code, the same button press turns the car down and
    // does not stun.
    KeyCodes[3] = 32;  // Car Down on the Spacebar
    PollJoystick();
    QApplication::processEvents();
    EXPECT_EQ(game.HeroDirection, kDown);
    EXPECT_EQ(game.StunActive, 0);
}

// The tick polls only with both JoystickPresent and JoystickEnabled on. After an unplug the failed
// poll leaves the heading alone, and JoystickPresent stays on.
TEST_F(JoystickGame, TheGameStateTickPollsOnlyWithBothSwitchesOnAndSurvivesAnUnplug) {
    installControlsHooks();
    ASSERT_TRUE(platform::joytest::attachVirtual(2, 1));
    DetectJoystick();
    writeLevel(1, openTrack());
    loadLevel(1);
    freeze();
    stick(0, 32768);  // hard left

    game.HeroDirection = kDown;
    screen->Game_Loop_Timer();
    EXPECT_EQ(game.HeroDirection, kDown);  // JoystickEnabled off

    JoystickEnabled = kOn;
    screen->Game_Loop_Timer();
    EXPECT_EQ(game.HeroDirection, kLeft);

    platform::joytest::detachVirtual();
    game.HeroDirection = kUp;
    screen->Game_Loop_Timer();
    EXPECT_EQ(game.HeroDirection, kUp);
    EXPECT_EQ(JoystickPresent, kOn);  // decided once, at start-up
}

// With the stick gone and no check program, calibration must return within five seconds, keep the
// maxima from detection, and leave the dialog loaded.
TEST_F(JoystickGame, CalibratingWithNoJoystickAndNoCheckProgramKeepsTheMaximaAndReturns) {
    ASSERT_TRUE(platform::joytest::attachVirtual(2, 1));
    DetectJoystick();
    platform::joytest::detachVirtual();
    player_controls dialog;
    dialog.Form_Load();
    QElapsedTimer clock;
    clock.start();
    dialog.Command1_Click();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(JoyXMax, 65535);
    EXPECT_EQ(JoyYMax, 65535);
    EXPECT_FALSE(dialog.unloaded());
}

// The script touches a start marker, sleeps 20 seconds, then touches a finish marker. The missing
// finish marker right after Command1_Click shows the click did not wait, while the maxima are
// already read from the attached stick.
TEST_F(JoystickGame, CalibratingStartsTheCheckProgramWithoutWaitingAndReadsTheMaxima) {
    const QString started = appDir.filePath("started");
    const QString finished = appDir.filePath("finished");
    const std::string program = appDir.filePath("joycheck").toStdString();
    {
        QFile f(QString::fromStdString(program));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            QStringLiteral("#!/bin/sh\nexec >/dev/null 2>&1\ntouch '%1'\nsleep 20\ntouch '%2'\n")
                .arg(started, finished)
                .toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    ASSERT_TRUE(platform::joytest::attachVirtual(2, 1));
    player_controls dialog;
    dialog.Form_Load();
    dialog.Command1_Click();
    EXPECT_FALSE(QFile::exists(finished));  // not waited for
    EXPECT_EQ(JoyXMax, 65535);              // read at once
    EXPECT_EQ(JoyYMax, 65535);
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(started) && clock.elapsed() < 20000) QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(started));
}

}  // namespace
}  // namespace vindrel
