// The playing screen in the player's hands: keys, the stun, the pause button
// and its pressed look, the buttons, minimising.
#include <gtest/gtest.h>

#include <QTest>

#include <deque>
#include <functional>

#include "engine_fixture.h"
#include "game/controls/controls_state.h"
#include "game/engine/engine_hooks.h"
#include "game/frontend/data_folder.h"
#include "game/sound/sound.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/program.h"

namespace vindrel::test {
namespace {

// Key codes passed to Form_KeyDown; 37 to 40 are the arrow keys that SetUp binds in KeyCodes.
constexpr int16_t kEsc = 27, kF3 = 114, kSpace = 32, kDownArrow = 40;

class Handlers : public EngineTest {
protected:
    // The base SetUp has already built the screen. The level file goes into the temporary
    // directory, which then serves as both the app path and DataFolder. The queued-answer handler
    // replaces the base one before Form_Load and init_game run, so any box those raise takes its
    // answer from the queue.
    void SetUp() override {
        EngineTest::SetUp();
        sprite_form().load();
        // The slots are left, right, up, down, as SteeringKeysSetTheHeadingOnly shows: 37 gives
        // kLeft, 39 kRight, 38 kUp and 40 kDown.
        KeyCodes = {37, 39, 38, 40};
        auto rows = openTrack();
        // Maps are indexed [row][column], so this flag sits at column 5, row 5, and the special
        // flag below at column 12, row 9.
        rows[5][5] = 'F';
        rows[9][12] = 'S';
        writeLevel("episode1.dat", levelBytes(rows));
        platform::setAppPathForTesting(dir.path().toStdString());
        DataFolder = dir.path().toStdString();
        // whileOpen runs before the answer is given, so a test can advance the clock while a box
        // is open. An empty queue answers vbOK.
        platform::setMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
            boxes.push_back(r);
            if (whileOpen) whileOpen(r);
            if (answers.empty()) return static_cast<int>(platform::vbOK);
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
        // The handler counts end-program requests in place of ending the test process.
        platform::setEndProgramHandler([this] { ++ended; });
        screen->Form_Load();
        screen->init_game();
    }
    // Clears the end-program handler, the app path, the CheckHighScore hook and DataFolder before
    // the base TearDown destroys the screen.
    void TearDown() override {
        platform::setEndProgramHandler({});
        platform::setAppPathForTesting({});
        hooks.CheckHighScore = {};
        DataFolder.clear();
        EngineTest::TearDown();
    }
    // Needs all five timers on; timersStopped needs all five off, so a mixed state fails both
    // checks.
    bool timersRunning() const {
        return screen->Hitime1.enabled() && screen->Hitime2.enabled() &&
               screen->Game_Loop.enabled() && screen->enemycar_timer.enabled() &&
               screen->Timer2.enabled();
    }
    bool timersStopped() const {
        return !screen->Hitime1.enabled() && !screen->Hitime2.enabled() &&
               !screen->Game_Loop.enabled() && !screen->enemycar_timer.enabled() &&
               !screen->Timer2.enabled();
    }
    // The pause button shows the sprite form's resume image only while the game is paused by it or
    // by F3.
    bool showsResume() const {
        return screen->Image[5]->picture() == sprite_form().Resume_Button.image();
    }
    void key(int16_t code) { screen->Form_KeyDown(code, 0); }

    // Answers are used front first, one for each box.
    std::deque<int> answers;
    // Runs while a box is open, before it is answered.
    std::function<void(const platform::MsgBoxRequest&)> whileOpen;
    int ended = 0;
};

// The score label has a leading space, so a score of 0 reads " 0".
TEST_F(Handlers, NewGameStartsLevelOneRunning) {
    EXPECT_EQ(game.GameRunning, kOn);
    EXPECT_EQ(game.CurrentLevel, 1);
    EXPECT_EQ(game.CarsLeft, 5);
    EXPECT_TRUE(timersRunning());
    EXPECT_EQ(screen->levelstatus->caption(), QStringLiteral("1"));
    EXPECT_EQ(screen->stagestatus->caption(), QStringLiteral("1"));
    EXPECT_EQ(screen->score_label->caption(), QStringLiteral(" 0"));
}

// Space bound to the left slot steers left. The stun is never reached, even with an enemy in the
// player's column, and no fuel is spent.
TEST_F(Handlers, BoundKeysComeBeforeSpaceSoABoundSpaceNeverStuns) {
    KeyCodes = {kSpace, 39, 38, 40};
    game.EnemyCount = 1;
    // The first two values are the enemy's cell column and row, which the stun compares with the
    // player's cell. The next two are the pixel position, 50 per cell here: row 5 gives 250.
    game.Enemies[0] = {0, 5, 0, 250, kUp, 0, 0};  // in the player's column
    const int16_t fuel = game.FuelLevel;
    key(kSpace);
    EXPECT_EQ(game.HeroDirection, kLeft);
    EXPECT_EQ(game.StunActive, 0);
    EXPECT_EQ(game.FuelLevel, fuel);
}

TEST_F(Handlers, SteeringKeysSetTheHeadingOnly) {
    const std::pair<int16_t, int16_t> cases[] = {{40, kDown}, {38, kUp}, {39, kRight}, {37, kLeft}};
    // Each key only turns the car; HeroX stays 0 after all four.
    for (auto [code, heading] : cases) {
        key(code);
        EXPECT_EQ(game.HeroDirection, heading) << code;
    }
    EXPECT_EQ(game.HeroX, 0);
}

TEST_F(Handlers, KeysDoNothingWhileNoGameRuns) {
    game.GameRunning = 0;
    // With GameRunning at 0, every key is ignored: no box opens, nothing pauses and the heading
    // stays at its starting kLeft.
    for (int16_t code : {kEsc, kDownArrow, kF3, kSpace}) key(code);
    EXPECT_EQ(game.HeroDirection, kLeft);
    EXPECT_EQ(screen->vars.Paused, 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Handlers, EscThenNoLeavesTheGamePaused) {
    answers = {platform::vbNo};
    // Esc pauses before it asks. A No answer leaves the pause, the stopped timers, key preview off
    // and autoRedraw off.
    key(kEsc);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("Do You Want Quit The Current Game?"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Quit Current Game"));
    EXPECT_EQ(boxes[0].style, platform::vbYesNo);
    EXPECT_EQ(screen->vars.Paused, kOn);
    EXPECT_TRUE(timersStopped());
    EXPECT_FALSE(screen->keyPreview());
    EXPECT_FALSE(screen->Picture1->autoRedraw());
    EXPECT_EQ(game.GameOver, 0);
}

TEST_F(Handlers, EscThenYesAsksToSaveAndEndsTheGameAtTheNextTick) {
    // The first Yes quits and the second answers the save question, which writes a 110-byte save
    // file.
    answers = {platform::vbYes, platform::vbYes};
    key(kEsc);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, QStringLiteral("Save Game"));
    EXPECT_EQ(game.GameOver, kOn);
    EXPECT_EQ(screen->vars.Paused, 0);  // resumed, so the next tick ends it
    EXPECT_TRUE(screen->Picture1->autoRedraw());
    const auto saved = platform::readFile(DataFolder + "/savegame.vd");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 110u);
    // GameOver only ends the game at the next tick, which comes within 40 virtual milliseconds.
    // The intro picture shows up to 100 milliseconds after that.
    platform::virtualclock::advance(40);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].prompt, QStringLiteral("Game Over!!!\rLevel: 1 Stage: 1 Score: 0"));
    EXPECT_EQ(game.GameRunning, 0);
    EXPECT_TRUE(timersStopped());
    platform::virtualclock::advance(100);
    EXPECT_EQ(screen->Picture1->image(), sprite_form().intro_picture.image());
}

TEST_F(Handlers, EscAfterF3ResumesBeforeTheQuestionAndNoLetsItRun) {
    // F3 pauses like the button but leaves key preview on, so Esc still arrives. Esc then resumes
    // before asking, and No leaves the game running.
    key(kF3);
    EXPECT_EQ(screen->vars.Paused, kOn);
    EXPECT_TRUE(screen->keyPreview());  // F3 leaves the key preview on
    answers = {platform::vbNo};
    key(kEsc);
    EXPECT_EQ(screen->vars.Paused, 0);
    EXPECT_TRUE(timersRunning());
}

TEST_F(Handlers, EscAfterF3ThenYesPausesAgainSoTheEndWaitsForTheResume) {
    key(kF3);
    // Quit is Yes and save is No. The game is paused again, so no tick comes in 200 milliseconds;
    // it ends only after the pause button resumes it.
    answers = {platform::vbYes, platform::vbNo};
    key(kEsc);
    EXPECT_EQ(game.GameOver, kOn);
    EXPECT_EQ(screen->vars.Paused, kOn);
    platform::virtualclock::advance(200);
    EXPECT_EQ(game.GameRunning, kOn);  // no tick has come
    screen->pressPauseButton();
    platform::virtualclock::advance(40);
    EXPECT_EQ(game.GameRunning, 0);
}

// The game runs again once Esc has undone F3's pause; the quit's Yes must
// neither let it end behind the save question nor save it as it ran on.
TEST_F(Handlers, EscAfterF3ThenYesShowsNoEndingWhileTheSaveQuestionIsOpen) {
    int highScoreChecks = 0;
    // Counts CheckHighScore calls so the test can show that no ending work runs behind the save
    // question.
    hooks.CheckHighScore = [&] { ++highScoreChecks; };
    // Heading down makes HeroY grow on each tick, so HeroY shows whether the game moved.
    game.HeroDirection = kDown;
    game.Score = 300;
    key(kF3);
    int16_t heroYAtYes = -1;
    size_t boxesSeenWhileSaving = 0;
    whileOpen = [&](const platform::MsgBoxRequest& r) {
        if (r.title == QStringLiteral("Quit Current Game")) {
            // Esc has undone F3's pause, so these 200 milliseconds of ticks move the hero down
            // before Yes is answered.
            platform::virtualclock::advance(200);  // the game runs behind this one
            heroYAtYes = game.HeroY;
        } else if (r.title == QStringLiteral("Save Game")) {
            // Ten 35-millisecond steps would hold several ticks if the game still ran.
            for (int tick = 0; tick < 10; ++tick) platform::virtualclock::advance(35);
            boxesSeenWhileSaving = boxes.size();
            EXPECT_EQ(game.GameRunning, kOn);
            EXPECT_EQ(highScoreChecks, 0);
            EXPECT_EQ(game.HeroY, heroYAtYes);  // the game stands still
        }
    };
    answers = {platform::vbYes, platform::vbYes};
    key(kEsc);
    EXPECT_GT(heroYAtYes, 0);
    // Two boxes means no Game Over box appeared while the save question was open.
    EXPECT_EQ(boxesSeenWhileSaving, 2u);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, QStringLiteral("Save Game"));
    const auto saved = platform::readFile(DataFolder + "/savegame.vd");
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 110u);
    // 300 is stored as bytes 44 and 1: 44 + 1 × 256 = 300.
    EXPECT_EQ((*saved)[0] | (*saved)[1] << 8, 300);  // Score, little-endian
    EXPECT_EQ((*saved)[8], 5);                       // Cars

    // Paused again: the end waits for the player's resume.
    EXPECT_EQ(screen->vars.Paused, kOn);
    // While paused, 500 milliseconds pass with no Game Over box and no end.
    platform::virtualclock::advance(500);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(game.GameRunning, kOn);
    // Cleared so the Game Over box does not run the old callback.
    whileOpen = {};
    screen->pressPauseButton();
    platform::virtualclock::advance(40);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].prompt, QStringLiteral("Game Over!!!\rLevel: 1 Stage: 1 Score: 300"));
    EXPECT_EQ(highScoreChecks, 1);
    EXPECT_EQ(game.GameRunning, 0);
}

// The last car crashes while the quit question is open after F3: the ending
// waits for the answer, and a game already lost is not offered for saving.
TEST_F(Handlers, AGameLostBehindTheQuitQuestionEndsOnlyAfterTheAnswer) {
    // Both answers run on one fixture. init_game restarts the game, and the box list and the
    // counter are reset for each pass.
    for (const int answer : {platform::vbNo, platform::vbYes}) {
        SCOPED_TRACE(answer == platform::vbNo ? "No" : "Yes");
        screen->init_game();
        boxes.clear();
        int highScoreChecks = 0;
        hooks.CheckHighScore = [&] { ++highScoreChecks; };
        key(kF3);
        size_t boxesSeenWhileAsking = 0;
        whileOpen = [&](const platform::MsgBoxRequest& r) {
            if (r.title != QStringLiteral("Quit Current Game")) return;
            // One car left plus a crash loses the game. The 4000 milliseconds cover the explosion
            // and many ticks, yet the end waits for the answer.
            game.CarsLeft = 1;
            game.CarCrashed = kOn;
            platform::virtualclock::advance(4000);  // the explosion, then many ticks
            boxesSeenWhileAsking = boxes.size();
            EXPECT_EQ(game.GameOver, kOn);
            EXPECT_EQ(game.GameRunning, kOn);
            EXPECT_EQ(highScoreChecks, 0);
        };
        answers = {answer};
        key(kEsc);
        whileOpen = {};
        EXPECT_EQ(boxesSeenWhileAsking, 1u);
        // A lost game gets no save question, and no save file is written.
        ASSERT_EQ(boxes.size(), 1u);  // no save question
        EXPECT_FALSE(platform::fileExists(DataFolder + "/savegame.vd"));
        // Yes pauses the game again, so it must be resumed before the next tick can end it. No
        // leaves it running.
        if (answer == platform::vbYes) {
            EXPECT_EQ(screen->vars.Paused, kOn);
            screen->pressPauseButton();
        }
        platform::virtualclock::advance(40);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].prompt, QStringLiteral("Game Over!!!\rLevel: 1 Stage: 1 Score: 0"));
        EXPECT_EQ(highScoreChecks, 1);
        EXPECT_EQ(game.GameRunning, 0);
    }
}

TEST_F(Handlers, F3TwicePausesAndResumesWithoutPressingTheButton) {
    // F3 swaps the pause image but, unlike a mouse press, neither shifts the button by (3, 3) nor
    // leaves ButtonDown set.
    const QPoint at = screen->Image[5]->pos();
    key(kF3);
    EXPECT_TRUE(timersStopped());
    EXPECT_TRUE(showsResume());
    EXPECT_EQ(screen->Image[5]->pos(), at);
    key(kF3);
    EXPECT_TRUE(timersRunning());
    EXPECT_FALSE(showsResume());
    EXPECT_EQ(screen->vars.ButtonDown[5], 0);
}

// cars are placed in order, stunned gives the expected flag for each car, and fuelSteps is the
// fuel taken: 7 for each stunned car.
struct StunCase {
    const char* name;
    std::vector<EnemyCar> cars;
    std::vector<int16_t> stunned;
    int fuelSteps;
};

class Stun : public Handlers, public ::testing::WithParamInterface<StunCase> {};

TEST_P(Stun, StunsCarsInLineAtSevenFuelStepsEach) {
    const StunCase& c = GetParam();
    game.EnemyCount = static_cast<int16_t>(c.cars.size());
    for (size_t i = 0; i < c.cars.size(); ++i) game.Enemies[i] = c.cars[i];
    // The player's cell is set to column 4, row 6 directly.
    screen->vars.CurrentX = 4;
    screen->vars.CurrentY = 6;
    // With TickCount 100, the stun should last until tick 120.
    game.TickCount = 100;
    key(kSpace);
    for (size_t i = 0; i < c.cars.size(); ++i) EXPECT_EQ(game.EnemyStunned[i], c.stunned[i]) << i;
    // 109 is the fuel after init_game. Two stunned cars cost 14, leaving 95.
    EXPECT_EQ(game.FuelLevel, 109 - c.fuelSteps);
    EXPECT_EQ(game.StunActive, c.fuelSteps ? kOn : 0);
    if (c.fuelSteps) {
        EXPECT_EQ(game.StunEndTick, 120);
    }
}

// Row case: both cars are in row 6, whatever their heading. Column case: only the car in column 4
// is stunned. The last case has no car in row 6 or column 4, so nothing happens and no fuel is
// spent.
INSTANTIATE_TEST_SUITE_P(
    Cars, Stun,
    ::testing::Values(
        StunCase{
            "two_in_the_row", {{12, 6, 600, 300, kLeft}, {1, 6, 50, 300, kRight}}, {kOn, kOn}, 14},
        StunCase{"one_in_the_column_one_elsewhere",
                 {{4, 20, 200, 1000, kUp}, {10, 10, 500, 500, kUp}},
                 {kOn, 0},
                 7},
        StunCase{"none_in_line", {{3, 3, 150, 150, kUp}, {9, 9, 450, 450, kUp}}, {0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Handlers, StunDoesNothingDuringAStunOrOutOfFuel) {
    game.EnemyCount = 1;
    game.Enemies[0] = {0, 9, 0, 450, kUp, 0, 0};
    // An active stun blocks Space before any fuel is taken.
    game.StunActive = kOn;
    key(kSpace);
    EXPECT_EQ(game.FuelLevel, 109);
    game.StunActive = 0;
    // 21 is below the last usable fuel column, so Space is refused.
    game.FuelLevel = 21;
    key(kSpace);
    EXPECT_EQ(game.EnemyStunned[0], 0);
    EXPECT_EQ(game.FuelLevel, 21);
}

// Space is refused only below 22, out of fuel: 22 is the last column.
struct StunFuelCase {
    const char* name;
    int16_t fuel;
    bool stuns;
};

class StunAtFuel : public Handlers, public ::testing::WithParamInterface<StunFuelCase> {};

// Fuel 21 is refused, and 22 and 23 stun.
TEST_P(StunAtFuel, StunsFromTheLastColumnUp) {
    const StunFuelCase& c = GetParam();
    game.EnemyCount = 1;
    game.Enemies[0] = {0, 9, 0, 450, kUp, 0, 0};
    game.FuelLevel = c.fuel;
    key(kSpace);
    EXPECT_EQ(game.EnemyStunned[0], c.stuns ? kOn : 0);
    EXPECT_EQ(game.StunActive, c.stuns ? kOn : 0);
}

INSTANTIATE_TEST_SUITE_P(Fuel, StunAtFuel,
                         ::testing::Values(StunFuelCase{"OutOfFuel21", 21, false},
                                           StunFuelCase{"LastColumn22", 22, true},
                                           StunFuelCase{"Column23", 23, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Handlers, NuclearStunCostsNoFuel) {
    // In nuclear mode the stun still works but takes no fuel.
    game.NuclearMode = kOn;
    game.EnemyCount = 1;
    game.Enemies[0] = {0, 9, 0, 450, kUp, 0, 0};
    key(kSpace);
    EXPECT_EQ(game.EnemyStunned[0], kOn);
    EXPECT_EQ(game.FuelLevel, 109);
}

TEST_F(Handlers, ADoubleClickOnThePauseButtonPausesOnce) {
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    // mouseDClick takes a position relative to the window, so the button's centre is mapped into
    // window coordinates.
    const QPoint at = screen->Image[5]->mapTo(screen.get(), screen->Image[5]->rect().center());
    // The double click sends press, release and double-click events. Together they pause only once
    // and leave the button up.
    QTest::mouseDClick(screen->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(screen->vars.Paused, kOn);
    EXPECT_TRUE(showsResume());
    EXPECT_TRUE(timersStopped());
    EXPECT_EQ(screen->vars.ButtonDown[5], 0);
}

TEST_F(Handlers, PauseButtonTwicePausesThenResumes) {
    // A pause from the button turns key preview off, and resuming turns it back on.
    screen->pressPauseButton();
    EXPECT_EQ(screen->vars.Paused, kOn);
    EXPECT_TRUE(showsResume());
    EXPECT_TRUE(timersStopped());
    EXPECT_FALSE(screen->keyPreview());
    screen->pressPauseButton();
    EXPECT_EQ(screen->vars.Paused, 0);
    EXPECT_FALSE(showsResume());
    EXPECT_TRUE(timersRunning());
    EXPECT_TRUE(screen->keyPreview());
}

TEST_F(Handlers, PressedButtonCannotActAgainUntilReleased) {
    const QPoint at = screen->Image[5]->pos();
    // A press moves the image by (3, 3) and toggles the pause.
    screen->Image5_MouseDown();
    EXPECT_EQ(screen->Image[5]->pos(), at + QPoint(3, 3));
    EXPECT_EQ(screen->vars.Paused, kOn);
    screen->Image5_MouseDown();  // held: nothing
    EXPECT_EQ(screen->vars.Paused, kOn);
    EXPECT_EQ(screen->Image[5]->pos(), at + QPoint(3, 3));
    // Deactivating the window releases a held button and puts its image back.
    screen->Form_Deactivate();  // another window became active
    EXPECT_EQ(screen->Image[5]->pos(), at);
    EXPECT_EQ(screen->vars.ButtonDown[5], 0);
    // A release with no press held does not move the image.
    screen->Image5_MouseUp();  // no press to release
    EXPECT_EQ(screen->Image[5]->pos(), at);
    screen->Image5_MouseDown();  // acts again
    EXPECT_EQ(screen->vars.Paused, 0);
    // Pressed from code while the mouse holds it: the toggle does not act,
    // and the release half of the press lets the button up.
    screen->pressPauseButton();
    EXPECT_EQ(screen->vars.Paused, 0);
    EXPECT_EQ(screen->Image[5]->pos(), at);
}

TEST_F(Handlers, PauseButtonWithoutAGameOnlyMoves) {
    game.GameRunning = 0;
    // With no game running, the button changes neither the pause nor its image, and the timers
    // stay off.
    screen->pause_game();
    screen->pressPauseButton();
    EXPECT_EQ(screen->vars.Paused, 0);
    EXPECT_FALSE(showsResume());
    EXPECT_TRUE(timersStopped());
}

TEST_F(Handlers, MinimiseAndRestoreKeepThePauseAndRedrawTheGauge) {
    // Five steps from 109 leave 104.
    for (int i = 0; i < 5; ++i) screen->fuel_step();  // FuelLevel 104
    // Overwrites the gauge panel so that only a redraw can bring the gauge back.
    fillPattern(*screen->Panel3D1, 9);                // the window lost its drawing
    // The first resize counts as minimising and pauses the game; the second restores the window
    // but keeps the pause.
    screen->Form_Resize();
    EXPECT_EQ(screen->vars.MinimisedState, kOn);
    EXPECT_EQ(screen->vars.Paused, kOn);
    EXPECT_TRUE(screen->Panel3D1->autoRedraw());
    screen->Form_Resize();
    EXPECT_EQ(screen->vars.MinimisedState, 0);
    EXPECT_EQ(screen->vars.Paused, kOn);
    EXPECT_FALSE(screen->Panel3D1->autoRedraw());
    const QRgb emptied = sprite_form().FUELDEC.pixel(0, 0);
    for (int x = 104; x <= 109; ++x) EXPECT_EQ(screen->Panel3D1->pixel(x, 338), emptied) << x;
    EXPECT_NE(screen->Panel3D1->pixel(103, 338), emptied);
}

TEST_F(Handlers, MinimiseWithoutAGameDoesNothing) {
    game.GameRunning = 0;
    // With no game, a resize neither minimises nor pauses.
    screen->Form_Resize();
    EXPECT_EQ(screen->vars.MinimisedState, 0);
}

TEST_F(Handlers, NewGameDuringAGameAsksAndCancelLeavesItPaused) {
    answers = {platform::vbCancel};
    // Image 1 is the new-game button. During a game it pauses and then asks OK or Cancel.
    screen->ImageMouseDown(1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt,
              QStringLiteral(
                  "A game is currently in Progress.  Are you sure you want to start a new game?"));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Restart Game"));
    EXPECT_EQ(boxes[0].style, platform::vbOKCancel);
    EXPECT_EQ(screen->vars.ButtonDown[1], 0);  // released before the answer acts
    EXPECT_EQ(screen->vars.Paused, kOn);
    EXPECT_TRUE(showsResume());
}

TEST_F(Handlers, NewGameDuringAGameWithOkStartsAgain) {
    game.Score = 1200;
    game.CurrentStage = 2;
    answers = {platform::vbOK};
    // OK resets the score and stage and starts running again.
    screen->ImageMouseDown(1);
    EXPECT_EQ(game.Score, 0);
    EXPECT_EQ(game.CurrentStage, 1);
    EXPECT_EQ(screen->vars.Paused, 0);
    EXPECT_TRUE(timersRunning());
}

TEST_F(Handlers, ExitDuringAGameOffersToSaveThenEnds) {
    OpenSound();
    boxes.clear();
    answers = {platform::vbNo};
    // Image 7 exits. It offers only the save question, then asks the program to end once and stops
    // the timers.
    screen->ImageMouseDown(7);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Save Game"));
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(screen->Hitime1.enabled());
}

TEST_F(Handlers, CloseBoxEndsWithoutTheSaveQuestion) {
    OpenSound();
    boxes.clear();
    // Closing the window asks nothing and still ends the program once.
    screen->close();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(ended, 1);
}

TEST_F(Handlers, FuelTimerTakesOneStepASecond) {
    // 3000 milliseconds is three fuel steps: 109 − 3 = 106.
    platform::virtualclock::advance(3000);
    EXPECT_EQ(game.FuelLevel, 106);
}

}  // namespace
}  // namespace vindrel::test
