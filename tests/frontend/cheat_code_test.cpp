// The cheat-code dialog: its window, the six codes and their effects on a
// running game, the Enter key that acts as OK, and F6 opening it modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <string>

#include "game/engine/engine_hooks.h"
#include "game/frontend/cheat_code_form.h"
#include "gameflow/flow_fixture.h"
#include "platform/send_keys.h"

namespace vindrel::flowtest {
namespace {

// The key code that Form_KeyDown receives for F6, used below to open the dialog from the playing
// screen.
constexpr int16_t kF6 = 117;

// Level 1 and level 25 differ in their flags, so a test can tell whose flag
// list a load left.
const std::string kLevel1Flags = "..F...F.............";
// Each character is a cell of row zero and each F marks a flag. Level 25's flags stand at cells 4,
// 10 and 16, which is what the crash test below expects after a jump there.
const std::string kLevel25Flags = "....F.....F.....F...";

// Names each parameterised case after its name field, so that field must hold only characters that
// are valid in a test name.
template <class T>
std::string caseName(const ::testing::TestParamInfo<T>& info) {
    return info.param.name;
}

// Each test starts in a running game at level 1, stage 1, paused as F6 would leave it, with the
// dialog built but not shown.
class CheatDialog : public GameFlow {
protected:
    void SetUp() override {
        GameFlow::SetUp();
        noBoxesExpected = false;  // each test checks its boxes
        // Only levels 1, 11 and 25 are written, since those are the only ones the tests load.
        for (int level : {1, 11, 25})
            writeLevel(level, rowZeroTrack(level == 25 ? kLevel25Flags : kLevel1Flags));
        // The tests check these values again to show that a code left score and cars alone.
        game.CarsLeft = 5;
        game.ExtraCarStep = 1;
        game.Score = 12340;
        // Refused jumps expect the game to still be at this level and stage afterwards.
        loadLevel(1, 1);
        // F6 pauses the game before the dialog opens.
        screen->pressPauseButton();
        ASSERT_NE(screen->vars.Paused, 0);
        // The playing screen is passed as the owner; the window test checks that it becomes the
        // dialog's parent.
        form = std::make_unique<CheatCode_Form>(*screen);
        form->Form_Load();
    }
    // The dialog goes first, while the screen that is its parent still exists. The send-keys
    // handler is reset because a test may have set one that captures its own locals.
    void TearDown() override {
        form.reset();
        platform::setSendKeysHandler({});
        GameFlow::TearDown();
    }

    // Types the text into the box and presses OK.
    void enter(const QString& text) {
        form->CheatCode_Text->setText(text);
        form->Command1_Click();
    }
    // Every box must carry the game's title and the OK-only style. The prompts are returned in the
    // order they were shown.
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes) {
            EXPECT_EQ(b.title.toStdString(), "Vindrel");
            EXPECT_EQ(b.style, platform::vbOKOnly);  // OK alone, no icon
            out.push_back(b.prompt.toStdString());
        }
        return out;
    }
    // True while all five game timers are off, which is how the tests tell that the game is still
    // paused.
    bool gameTimersOff() const {
        return !screen->Game_Loop.enabled() && !screen->Hitime1.enabled() &&
               !screen->Hitime2.enabled() && !screen->enemycar_timer.enabled() &&
               !screen->Timer2.enabled();
    }

    std::unique_ptr<CheatCode_Form> form;
};

// --- the window ---------------------------------------------------------

TEST_F(CheatDialog, WindowIsAFixedCentredDialogWithItsControlsInTabOrder) {
    // The window's title is the dialog's own, not the game's.
    EXPECT_EQ(form->windowTitle(), "You Cheater");
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);  // owned: not in the taskbar
    EXPECT_EQ(form->parentWidget(), screen.get());
    // Without a system menu or close button, the dialog can be left only through its two buttons.
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // With key preview on, the form sees Enter before the text box does; the Enter tests below
    // rely on this.
    EXPECT_TRUE(form->keyPreview());
    // The design size is the client area: 2505 x 1590 twips.
    EXPECT_EQ(form->clientWidth(), 167);
    EXPECT_EQ(form->clientHeight(), 106);
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // Centred on its outer size as known before it is shown (the client area).
    EXPECT_EQ(form->leftTwips(), platform::centredTwips(platform::screenWidthTwips(),
                                                        form->frameGeometry().width() * 15));
    EXPECT_EQ(form->topTwips(), platform::centredTwips(platform::screenHeightTwips(),
                                                       form->frameGeometry().height() * 15));

    EXPECT_EQ(form->CheatCode_Text->geometry(), QRect(16, 8, 129, 25));
    EXPECT_EQ(form->Command1->geometry(), QRect(40, 40, 81, 25));
    EXPECT_EQ(form->Command2->geometry(), QRect(40, 72, 81, 25));
    EXPECT_EQ(form->Command1->text(), "OK");
    EXPECT_EQ(form->Command2->text(), "Return");
    EXPECT_TRUE(form->CheatCode_Text->text().isEmpty());
    // The test below shows the limit holds for pasted text as well as typed text.
    EXPECT_EQ(form->CheatCode_Text->maxLength(), 20);
    // Focus starts in the text box, and Tab goes on to OK and then to Return.
    EXPECT_EQ(form->focusWidget(), form->CheatCode_Text);
    EXPECT_EQ(form->CheatCode_Text->nextInFocusChain(), form->Command1);
    EXPECT_EQ(form->Command1->nextInFocusChain(), form->Command2);
}

// SendKeys types 25 letters, and only the first 20 stay in the box.
TEST_F(CheatDialog, TextBoxHoldsAtMostTwentyCharactersTypedOrPasted) {
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), form->windowHandle());
    form->CheatCode_Text->setFocus();
    ASSERT_TRUE(platform::SendKeys("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    QApplication::processEvents();
    EXPECT_EQ(form->CheatCode_Text->text(), "ABCDEFGHIJKLMNOPQRST");

    // The cursor goes to the end without a selection, so the paste adds to the six letters instead
    // of replacing them.
    form->CheatCode_Text->setText("MIVWAX");
    form->CheatCode_Text->end(false);
    QApplication::clipboard()->setText("0102030405060708091011121314");
    form->CheatCode_Text->paste();
    // 20 − 6 leaves room for 14 characters, so only the clipboard's first 14 characters,
    // 01020304050607, get in.
    EXPECT_EQ(form->CheatCode_Text->text(), "MIVWAX01020304050607");
}

// Return only unloads the dialog: no box is shown, the game stays paused and its timers stay off.
TEST_F(CheatDialog, ReturnUnloadsTheDialogAndTheGameStaysPaused) {
    form->Command2_Click();
    EXPECT_TRUE(form->unloaded());
    EXPECT_FALSE(form->isVisible());
    EXPECT_NE(screen->vars.Paused, 0);
    EXPECT_TRUE(gameTimersOff());
    EXPECT_TRUE(boxes.empty());
}

// --- the four mode codes -------------------------------------------------

struct ModeCase {
    // name is the case's test name and typed is the text entered. mode points at the GameState
    // flag the code toggles, and on and off are the two messages expected.
    const char* name;
    const char* typed;
    int16_t GameState::*mode;
    const char* on;
    const char* off;
};

class ModeCode : public CheatDialog, public ::testing::WithParamInterface<ModeCase> {};

// Entering the code twice switches its mode on and then off, with one box each time. The other
// three modes, the score, the cars, the level, the dialog and its text are untouched.
TEST_P(ModeCode, TogglesItsModeOnlyWithItsMessageAndKeepsTheDialog) {
    const ModeCase c = GetParam();
    // The four mode flags, used to check that only the entered code's flag changed.
    int16_t GameState::*const modes[] = {&GameState::TankMode, &GameState::NuclearMode,
                                         &GameState::SnailMode, &GameState::JeepMode};
    enter(c.typed);
    EXPECT_EQ(game.*c.mode, kOn);
    for (auto m : modes) {
        if (m != c.mode) {
            EXPECT_EQ(game.*m, 0);
        }
    }
    // The text is still in the box, so entering it again is the second press of OK.
    enter(c.typed);
    EXPECT_EQ(game.*c.mode, 0);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{c.on, c.off}));
    EXPECT_EQ(game.Score, 12340);
    EXPECT_EQ(game.CarsLeft, 5);
    EXPECT_EQ(game.CurrentLevel, 1);
    EXPECT_FALSE(form->unloaded());
    EXPECT_EQ(form->CheatCode_Text->text(), c.typed);
    EXPECT_NE(screen->vars.Paused, 0);
}

// The cases show that letter case does not matter and that spaces around a mode code are ignored.
// A tab or extra text is not ignored, as the ignored-text cases below show.
INSTANTIATE_TEST_SUITE_P(
    Codes, ModeCode,
    ::testing::Values(
        ModeCase{"Tank", "QWBRZL", &GameState::TankMode, "Tank Mode On", "Tank Mode Off"},
        ModeCase{"TankLowerCase", "qwbrzl", &GameState::TankMode, "Tank Mode On", "Tank Mode Off"},
        ModeCase{"TankInSpaces", "  QwBrZl   ", &GameState::TankMode, "Tank Mode On",
                 "Tank Mode Off"},
        ModeCase{"Nuclear", " pxmovidyf", &GameState::NuclearMode, "Nuclear Mode On",
                 "Nuclear Mode Off"},
        ModeCase{"Snail", "hjebOQU ", &GameState::SnailMode, "Snail Mode On", "Snail Mode Off"},
        ModeCase{"Jeep", "zufyor", &GameState::JeepMode, "Jeep Mode On", "Jeep Mode Off"}),
    caseName<ModeCase>);

// From 109 (the level the code refills to below), 88 steps bring the fuel down to 21 and the 89th
// leaves it there but slows the car to 140.
TEST_F(CheatDialog, NuclearModeOnRefillsStopsTheFuelTimerAndResumingKeepsItOff) {
    for (int i = 0; i < 89; ++i) screen->fuel_step();  // ran dry: the car crawls
    ASSERT_EQ(game.FuelLevel, 21);
    ASSERT_EQ(screen->Hitime2.interval(), 140);
    // Timer2 is switched on here so the test can see the code switch it off.
    screen->Timer2.setEnabled(true);
    // The gauge's 87 × 4 interior on the panel, taken before the refill so the redraw can be
    // compared with it.
    const QImage dry = region(*screen->Panel3D1, 22, 338, 87, 4);
    enter("PXMOVIDYF");
    EXPECT_EQ(game.FuelLevel, 109);
    EXPECT_FALSE(screen->Timer2.enabled());
    const QImage full = region(*screen->Panel3D1, 22, 338, 87, 4);
    // After the refill, the gauge shows exactly the full fuel bar sprite.
    EXPECT_EQ(full, region(sprite_form().FUELBAR, 0, 0, 87, 4));
    EXPECT_NE(full, dry);
    EXPECT_EQ(screen->Hitime2.interval(), 140);  // crawls on until the next load
    screen->pressPauseButton();                  // resume
    EXPECT_EQ(screen->vars.Paused, 0);
    // Resuming starts Hitime2 again but leaves the fuel timer off while nuclear mode is on.
    EXPECT_TRUE(screen->Hitime2.enabled());
    EXPECT_FALSE(screen->Timer2.enabled());
}

// Turning nuclear mode off refills the fuel to 109 and starts the fuel timer, even though the game
// is paused and the dialog is then closed.
TEST_F(CheatDialog, NuclearModeOffStartsTheFuelTimerDuringThePauseAndEmptiesTheGaugeIn88s) {
    // Lets the advancing clock below lower the fuel through Timer2, one unit a second as the
    // counts show.
    connectFuelTimer();
    enter("PXMOVIDYF");
    // A partly used tank, to show that switching the mode off refills it again.
    game.FuelLevel = 60;
    enter("PXMOVIDYF");
    ASSERT_EQ(game.NuclearMode, 0);
    EXPECT_EQ(game.FuelLevel, 109);
    EXPECT_TRUE(screen->Timer2.enabled());
    EXPECT_EQ(region(*screen->Panel3D1, 22, 338, 87, 4),
              region(sprite_form().FUELBAR, 0, 0, 87, 4));

    form->Command2_Click();  // the game stays paused
    // 109 − 87 = 22 after 87 seconds.
    advance(87000);
    EXPECT_EQ(game.FuelLevel, 22);
    // After the 88th second the fuel is 21, and each of the gauge's 87 columns, 22 to 108, is
    // painted with the empty sprite.
    advance(1000);
    EXPECT_EQ(game.FuelLevel, 21);
    const QImage empty = sprite_form().FUELDEC.image();
    for (int x = 22; x <= 108; ++x)
        ASSERT_EQ(region(*screen->Panel3D1, x, 338, 1, 4), empty) << "column " << x;
    // The car still runs at full speed with the gauge just emptied.
    EXPECT_EQ(screen->Hitime2.interval(), 37);
    advance(1000);  // the 89th second: out of fuel, the car crawls
    EXPECT_EQ(screen->Hitime2.interval(), 140);
    // The fuel timer kept running during the pause, but Hitime2 stays off even though its interval
    // changed.
    EXPECT_NE(screen->vars.Paused, 0);
    EXPECT_FALSE(screen->Hitime2.enabled());
}

// --- snail mode and the enemy interval -----------------------------------

struct SnailCase {
    // level and stage are where the game is loaded, and loadedInSnailMode decides whether snail
    // mode is already on at the load. interval is the stage's enemy interval, and speedClass is
    // the class expected after snail mode is turned off.
    const char* name;
    int level, stage;
    bool loadedInSnailMode;
    int16_t interval, speedClass;
};

class SnailMode : public CheatDialog, public ::testing::WithParamInterface<SnailCase> {};

// Switching snail mode on sets the enemy timer to 140 and the speed class to 2, but keeps the
// stage's interval in EnemyInterval. Switching it off restores that interval and sets the class
// that matches it.
TEST_P(SnailMode, SlowsTheEnemiesAndOffRestoresTheStagesInterval) {
    const SnailCase c = GetParam();
    if (c.loadedInSnailMode) game.SnailMode = kOn;
    loadLevel(c.level, c.stage);
    // Loading ended the fixture's pause, so the game is paused again as the dialog expects.
    screen->pressPauseButton();
    if (!c.loadedInSnailMode) {
        ASSERT_EQ(game.EnemyInterval, c.interval);
        game.EnemySpeedClass = 99;  // the code sets it, whatever it was
        enter("HJEBOQU");
        EXPECT_EQ(screen->enemycar_timer.interval(), 140);
        EXPECT_EQ(game.EnemySpeedClass, 2);
        EXPECT_EQ(game.EnemyInterval, c.interval);  // the stage's, kept for later
    } else {
        // Loading in snail mode stores 140 in EnemyInterval, so turning it off has to find the
        // stage's interval again from the level and stage.
        ASSERT_EQ(game.EnemyInterval, 140);
    }
    // Set to an impossible value so the check below shows that turning the mode off recomputes the
    // speed class.
    game.EnemySpeedClass = 99;
    enter("HJEBOQU");
    EXPECT_EQ(game.SnailMode, 0);
    EXPECT_EQ(screen->enemycar_timer.interval(), c.interval);
    EXPECT_EQ(game.EnemyInterval, c.interval);
    EXPECT_EQ(game.EnemySpeedClass, c.speedClass);
    EXPECT_FALSE(screen->enemycar_timer.enabled());  // still paused
}

// The intervals map to classes as 69 → 2, 62 → 0, 55 → 1 and 48 → 3.
INSTANTIATE_TEST_SUITE_P(Intervals, SnailMode,
                         ::testing::Values(SnailCase{"Interval69", 1, 1, false, 69, 2},
                                           SnailCase{"Interval62", 1, 3, false, 62, 0},
                                           SnailCase{"Interval55", 11, 3, false, 55, 1},
                                           SnailCase{"Interval48", 25, 3, false, 48, 3},
                                           SnailCase{"LoadedInSnailMode69", 1, 2, true, 69, 2},
                                           SnailCase{"LoadedInSnailMode48", 25, 3, true, 48, 3}),
                         caseName<SnailCase>);

// With stage 0 there is no stage interval to go back to, so turning snail mode off leaves both the
// 140 and the speed class as they were.
TEST_F(CheatDialog, SnailModeOffWithAStageOutsideOneToThreeKeepsTheInterval) {
    enter("HJEBOQU");
    game.CurrentStage = 0;
    game.EnemyInterval = 140;
    game.EnemySpeedClass = 1;
    enter("HJEBOQU");
    EXPECT_EQ(screen->enemycar_timer.interval(), 140);
    EXPECT_EQ(game.EnemyInterval, 140);
    EXPECT_EQ(game.EnemySpeedClass, 1);  // 140 names no class: left as it was
}

// --- the level jump --------------------------------------------------------

struct JumpCase {
    // typed is the code entered; level and stage are where it should take the game.
    const char* name;
    const char* typed;
    int level, stage;
};

class LevelJump : public CheatDialog, public ::testing::WithParamInterface<JumpCase> {};

// The code's last four digits are the level and stage. The jump resets the double-score, flag,
// game-over and pending-level state, keeps the score and cars, and then unloads the dialog.
TEST_P(LevelJump, LoadsTheLevelAtTheStageKeepingScoreAndCarsAndRunsOn) {
    const JumpCase c = GetParam();
    game.CarsLeft = 7;
    game.DoubleScore = kOn;
    game.FlagsTaken = 3;
    game.LevelPending = kOn;
    game.GameOver = kOn;
    enter(c.typed);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(game.CurrentLevel, c.level);
    EXPECT_EQ(game.CurrentStage, c.stage);
    // The status labels show the level and stage without padding.
    EXPECT_EQ(screen->levelstatus->caption().toStdString(), std::to_string(c.level));
    EXPECT_EQ(screen->stagestatus->caption().toStdString(), std::to_string(c.stage));
    EXPECT_EQ(game.Score, 12340);
    EXPECT_EQ(game.CarsLeft, 7);
    EXPECT_EQ(game.DoubleScore, 0);
    EXPECT_EQ(game.FlagsTaken, 0);
    EXPECT_EQ(game.GameOver, 0);
    EXPECT_EQ(game.LevelPending, 0);
    const LevelRecord& row = LevelTable[c.level];
    // The stage picks which of the level's three intervals becomes the enemy interval.
    EXPECT_EQ(game.EnemyInterval, c.stage == 1   ? row.Interval1
                                  : c.stage == 2 ? row.Interval2
                                                 : row.Interval3);
    // The load ended the pause and switched every timer on.
    EXPECT_EQ(screen->vars.Paused, 0);
    // The running game shows the pause button picture again.
    EXPECT_EQ(screen->Image[5]->picture(), sprite_form().Pause_Button.image());
    EXPECT_TRUE(screen->Game_Loop.enabled() && screen->Hitime1.enabled() &&
                screen->Hitime2.enabled() && screen->enemycar_timer.enabled() &&
                screen->Timer2.enabled());
    EXPECT_TRUE(form->unloaded());
}

// The prefix may be in any case, and anything between it and the last four characters is skipped,
// so 990102 jumps to level 1, stage 2.
INSTANTIATE_TEST_SUITE_P(Codes, LevelJump,
                         ::testing::Values(JumpCase{"Level1Stage2", "MIVWAX0102", 1, 2},
                                           JumpCase{"Level1Stage3", "MIVWAX0103", 1, 3},
                                           JumpCase{"LastLevelStage3", "MIVWAX2503", 25, 3},
                                           JumpCase{"LastLevelStage1", "MIVWAX2501", 25, 1},
                                           JumpCase{"LowerCasePrefix", "mivWax2503", 25, 3},
                                           JumpCase{"OnlyTheLastFourCount", "MIVWAX990102", 1, 2}),
                         caseName<JumpCase>);

// Tank and jeep modes stay on across the jump. Snail mode keeps the enemy interval at 140, and
// nuclear mode keeps the fuel timer off while Hitime2 runs.
TEST_F(CheatDialog, LevelJumpKeepsTheCheatModesAndNuclearModeKeepsTheFuelTimerOff) {
    game.TankMode = game.NuclearMode = game.SnailMode = game.JeepMode = kOn;
    enter("MIVWAX2503");
    EXPECT_EQ(game.TankMode, kOn);
    EXPECT_EQ(game.JeepMode, kOn);
    EXPECT_EQ(game.EnemyInterval, 140);
    EXPECT_FALSE(screen->Timer2.enabled());
    EXPECT_TRUE(screen->Hitime2.enabled());
}

// The pending crash is dropped, and the flag list is rebuilt from level 25's row: three untaken
// flags at cells 4, 10 and 16 of row 0. This replaces the taken flag left over from level 1.
TEST_F(CheatDialog, LevelJumpWhileACrashWaitsListsTheNewLevelsFlags) {
    game.FlagList[0].Taken = kOn;
    game.CarCrashed = kOn;  // a crash the game-state tick has not handled yet
    enter("MIVWAX2501");
    EXPECT_EQ(game.CarCrashed, 0);
    ASSERT_EQ(game.LastFlagIndex, 2);
    EXPECT_EQ(game.FlagsLeft, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(game.FlagList[i].CellX, 4 + 6 * i) << i;
        EXPECT_EQ(game.FlagList[i].CellY, 0) << i;
        EXPECT_EQ(game.FlagList[i].Taken, 0) << i;
    }
}

// Shared by the refused and ignored cases, which need only a name and the typed text.
struct RefusedCase {
    const char* name;
    const char* typed;
};

class RefusedLevelJump : public CheatDialog, public ::testing::WithParamInterface<RefusedCase> {};

// A refused jump shows one box and changes nothing: same level, stage, label and track bitmap,
// still paused, and the dialog stays open with its text.
TEST_P(RefusedLevelJump, CallsThePlayerAnIdiotAndChangesNothing) {
    const QImage trackBefore = Entire_Track().track_bitmap.image();
    enter(GetParam().typed);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"You are an idiot!"});
    EXPECT_EQ(game.CurrentLevel, 1);
    EXPECT_EQ(game.CurrentStage, 1);
    EXPECT_EQ(screen->levelstatus->caption(), "1");
    EXPECT_EQ(Entire_Track().track_bitmap.image(), trackBefore);
    EXPECT_NE(screen->vars.Paused, 0);
    EXPECT_TRUE(gameTimersOff());
    EXPECT_FALSE(form->unloaded());
    EXPECT_EQ(form->CheatCode_Text->text(), GetParam().typed);
}

// The level must be 1 to 25 and the stage 1 to 3, written as plain digits. Blanks, letters and
// signs are refused, and so is text with fewer than four characters after the prefix.
INSTANTIATE_TEST_SUITE_P(Codes, RefusedLevelJump,
                         ::testing::Values(RefusedCase{"Level26", "MIVWAX2601"},
                                           RefusedCase{"Level0Stage4", "MIVWAX0004"},
                                           RefusedCase{"AllZeros", "MIVWAX0000"},
                                           RefusedCase{"Level0", "MIVWAX0001"},
                                           RefusedCase{"Stage0", "MIVWAX0100"},
                                           RefusedCase{"Stage4", "MIVWAX2504"},
                                           RefusedCase{"LetterInLevel", "MIVWAX1A02"},
                                           RefusedCase{"BlankInLevel", "MIVWAX 102"},
                                           RefusedCase{"SignInStage", "MIVWAX01-1"},
                                           RefusedCase{"PrefixAlone", "MIVWAX"},
                                           RefusedCase{"ThreeDigits", "MIVWAX102"}),
                         caseName<RefusedCase>);

// --- the extra cars ----------------------------------------------------------

struct CarsCase {
    // before and after are the cars left around the code, and label is the caption expected on the
    // panel.
    const char* name;
    const char* typed;
    int16_t before, after;
    const char* label;
};

class ExtraCars : public CheatDialog, public ::testing::WithParamInterface<CarsCase> {};

// The last character's digit is added to the cars, and the result is capped at 9, so 5 + 4 = 9, 7
// + 9 = 16 becomes 9, and 12 + 0 also falls to 9. The label always shows two digits, and the
// dialog stays open.
TEST_P(ExtraCars, AddTheLastDigitUpToNineAndShowTwoDigits) {
    const CarsCase c = GetParam();
    game.CarsLeft = c.before;
    enter(c.typed);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(game.CarsLeft, c.after);
    EXPECT_EQ(screen->car_label->caption().toStdString(), c.label);
    EXPECT_EQ(game.Score, 12340);
    EXPECT_FALSE(form->unloaded());
    EXPECT_NE(screen->vars.Paused, 0);
}

INSTANTIATE_TEST_SUITE_P(Codes, ExtraCars,
                         ::testing::Values(CarsCase{"FourWithFiveLeft", "DOLYK4", 5, 9, "09"},
                                           CarsCase{"NineWithSevenLeft", "dolyk9", 7, 9, "09"},
                                           CarsCase{"ZeroWithTwelveLeft", "DOLYK0", 12, 9, "09"},
                                           CarsCase{"ThreeWithTwoLeft", "DolyK3", 2, 5, "05"},
                                           CarsCase{"EightWithOneLeft", "DOLYK8", 1, 9, "09"},
                                           CarsCase{"OnlyTheLastCounts", "DOLYKXY1", 0, 1, "01"}),
                         caseName<CarsCase>);

// Refused when the last character is not a digit, including a trailing space or no character after
// the prefix at all.
class RefusedExtraCars : public CheatDialog, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedExtraCars, CallsThePlayerAnIdiotAndChangesNothing) {
    // A known caption, so the check below shows that the refusal did not redraw it.
    screen->car_label->setCaption("05");
    enter(GetParam().typed);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"You are an idiot!"});
    EXPECT_EQ(game.CarsLeft, 5);
    EXPECT_EQ(screen->car_label->caption(), "05");
}

INSTANTIATE_TEST_SUITE_P(Codes, RefusedExtraCars,
                         ::testing::Values(RefusedCase{"PrefixAlone", "DOLYK"},
                                           RefusedCase{"Letter", "DOLYKA"},
                                           RefusedCase{"TrailingSpace", "DOLYK4 "},
                                           RefusedCase{"DigitThenLetter", "DOLYK4x"}),
                         caseName<RefusedCase>);

// --- texts that match nothing ------------------------------------------------

class IgnoredText : public CheatDialog, public ::testing::WithParamInterface<RefusedCase> {};

// Text that matches no code shows no box and changes no level, cars, fuel, mode or timer, and the
// dialog stays open.
TEST_P(IgnoredText, DoesNothingAtAll) {
    // A copy of the state before the text is entered, for comparing afterwards.
    const GameState before = game;
    enter(GetParam().typed);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(game.CurrentLevel, before.CurrentLevel);
    EXPECT_EQ(game.CurrentStage, before.CurrentStage);
    EXPECT_EQ(game.CarsLeft, before.CarsLeft);
    EXPECT_EQ(game.FuelLevel, before.FuelLevel);
    EXPECT_EQ(game.TankMode | game.NuclearMode | game.SnailMode | game.JeepMode, 0);
    EXPECT_TRUE(gameTimersOff());
    EXPECT_FALSE(form->unloaded());
}

// The prefix codes must start the text. A mode code must stand alone apart from spaces, so a tab
// or extra characters stop it from matching.
INSTANTIATE_TEST_SUITE_P(Texts, IgnoredText,
                         ::testing::Values(RefusedCase{"Empty", ""}, RefusedCase{"Spaces", "    "},
                                           RefusedCase{"SpaceBeforeLevelJump", " MIVWAX0102"},
                                           RefusedCase{"SpaceBeforeExtraCars", " DOLYK5"},
                                           RefusedCase{"TankCodeAndMore", "QWBRZLX"},
                                           RefusedCase{"TankCodeInTwoWords", "QWB RZL"},
                                           RefusedCase{"TabBeforeTankCode", "\tQWBRZL"},
                                           RefusedCase{"ShortPrefix", "MIVWA0102"},
                                           RefusedCase{"Path", "../../etc/passwd"}),
                         caseName<RefusedCase>);

// --- Enter in the dialog -------------------------------------------------------

class EnterKey : public CheatDialog {
protected:
    // The dialog is shown and active so that keys sent through SendKeys reach it.
    void SetUp() override {
        CheatDialog::SetUp();
        form->show();
        form->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QGuiApplication::focusWindow(), form->windowHandle());
    }
    // Handles events until `n` boxes were shown (or a generous number of rounds).
    void settle(size_t n) {
        // Up to 50 rounds until n boxes were shown, then five more so events that follow the last
        // box are handled too.
        for (int i = 0; i < 50 && boxes.size() < n; ++i) QApplication::processEvents();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
};

// Given character 13 (Enter), the handler clears the key and sends a Tab and then an Enter. This
// moves the focus from the text box to OK and presses it; other keys pass through untouched.
TEST_F(EnterKey, InTheTextBoxSendsTabThenEnterSoOkIsPressed) {
    std::vector<QString> sent;
    platform::setSendKeysHandler([&](const QString& k) { sent.push_back(k); });
    int16_t key = 13;
    // The handler is captured by this test, so nothing is actually sent to the window.
    form->Form_KeyPress(key);
    EXPECT_EQ(key, 0);  // the Enter itself is discarded
    EXPECT_EQ(sent, (std::vector<QString>{"{tab}", "{enter}"}));
    EXPECT_TRUE(boxes.empty());  // nothing acts inside the handler
    int16_t other = 'a';
    form->Form_KeyPress(other);
    EXPECT_EQ(other, 'a');
    EXPECT_EQ(sent.size(), 2u);
}

// Enter typed after a code acts as OK: one box, the text unchanged, the focus moved on to OK, and
// the dialog still shown.
TEST_F(EnterKey, TypedInTheTextBoxActsAsOkAndTheDialogStaysWithItsText) {
    form->CheatCode_Text->setFocus();
    ASSERT_TRUE(platform::SendKeys("qwbrzl{enter}"));
    settle(1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Tank Mode On"});
    EXPECT_EQ(game.TankMode, kOn);
    EXPECT_EQ(form->CheatCode_Text->text(), "qwbrzl");  // the Enter typed nothing
    EXPECT_EQ(form->focusWidget(), form->Command1);
    EXPECT_TRUE(form->isVisible());

    // With OK focused, Enter is OK's own press: once, not sent round again.
    ASSERT_TRUE(platform::SendKeys("{enter}"));
    // Waits for the second box, the one shown for switching the mode off.
    settle(2);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Tank Mode On", "Tank Mode Off"}));
    EXPECT_EQ(game.TankMode, 0);
}

// With the focus on Return, Enter presses Return and the dialog unloads without any box.
TEST_F(EnterKey, OnTheReturnButtonUnloadsTheDialog) {
    form->Command2->setFocus();
    ASSERT_TRUE(platform::SendKeys("{enter}"));
    settle(0);
    EXPECT_TRUE(form->unloaded());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EnterKey, AfterALevelJumpCodeJumpsAndUnloads) {
    form->CheatCode_Text->setFocus();
    ASSERT_TRUE(platform::SendKeys("mivwax2503{enter}"));
    // A jump shows no box, so the loop waits until the dialog has unloaded instead.
    for (int i = 0; i < 50 && !form->unloaded(); ++i) QApplication::processEvents();
    EXPECT_TRUE(form->unloaded());
    EXPECT_EQ(game.CurrentLevel, 25);
    EXPECT_EQ(game.CurrentStage, 3);
    EXPECT_TRUE(boxes.empty());
}

// --- F6 on the playing screen ---------------------------------------------------

class F6Key : public CheatDialog {
protected:
    // The fixture's own dialog is dropped and F6 is hooked up to open one. Pressing the pause
    // button again makes the game run, so F6 finds a running game.
    void SetUp() override {
        CheatDialog::SetUp();
        form.reset();
        installCheatCodeHooks();
        screen->pressPauseButton();  // running again
        ASSERT_EQ(screen->vars.Paused, 0);
    }
    // Runs `act` on the dialog once it is up and modal; gives up after a
    // generous number of event rounds, unloading whatever dialog there is.
    void whenShown(std::function<void(CheatCode_Form&)> act) {
        poll = std::make_unique<QTimer>();
        poll->setInterval(0);
        // Shared, so the count persists across the copies the timer's lambda is called through.
        auto rounds = std::make_shared<int>(0);
        QObject::connect(poll.get(), &QTimer::timeout, [this, act, rounds] {
            auto* shown = qobject_cast<CheatCode_Form*>(QApplication::activeModalWidget());
            if (shown && shown->isVisible()) {
                poll->stop();
                seen = true;
                act(*shown);
            } else if (++*rounds > 20000) {
                poll->stop();
                for (QWidget* w : screen->findChildren<CheatCode_Form*>()) w->hide();
            }
        });
        poll->start();
    }
    std::unique_ptr<QTimer> poll;
    bool seen = false;
};

// While the dialog is up, the game is paused with its timers off and Picture1 redraws on its own.
// After Return, the dialog is gone, the pause button offers Resume and automatic redrawing is off
// again.
TEST_F(F6Key, OpensTheDialogModallyOverThePausedGameWhichStaysPausedAfterReturn) {
    whenShown([this](CheatCode_Form& f) {
        EXPECT_EQ(f.windowTitle(), "You Cheater");
        EXPECT_EQ(f.windowModality(), Qt::ApplicationModal);
        EXPECT_NE(screen->vars.Paused, 0);
        EXPECT_TRUE(gameTimersOff());
        EXPECT_TRUE(screen->Picture1->autoRedraw());
        EXPECT_EQ(f.focusWidget(), f.CheatCode_Text);
        f.Command2->click();
    });
    // The call returns only after the dialog has closed, so the checks below see the state after
    // it.
    screen->Form_KeyDown(kF6, 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(screen->findChildren<CheatCode_Form*>().isEmpty());
    EXPECT_NE(screen->vars.Paused, 0);
    EXPECT_EQ(screen->Image[5]->picture(), sprite_form().Resume_Button.image());
    EXPECT_TRUE(gameTimersOff());
    EXPECT_FALSE(screen->Picture1->autoRedraw());
}

// A jump from the modal dialog closes it and leaves the game running at the new level.
TEST_F(F6Key, ALevelJumpClosesTheDialogAndTheGameRunsOnAtTheNewLevel) {
    whenShown([](CheatCode_Form& f) {
        f.CheatCode_Text->setText("MIVWAX2503");
        f.Command1->click();
    });
    screen->Form_KeyDown(kF6, 0);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(screen->findChildren<CheatCode_Form*>().isEmpty());
    EXPECT_EQ(game.CurrentLevel, 25);
    EXPECT_EQ(game.CurrentStage, 3);
    EXPECT_EQ(screen->vars.Paused, 0);
    EXPECT_TRUE(screen->Game_Loop.enabled() && screen->Hitime2.enabled());
    EXPECT_FALSE(screen->Picture1->autoRedraw());
}

// Two mode codes in a row keep the dialog open between them. Returning afterwards leaves the game
// paused.
TEST_F(F6Key, ACodeLeavesTheDialogOpenForTheNextOne) {
    whenShown([this](CheatCode_Form& f) {
        f.CheatCode_Text->setText("ZUFYOR");
        f.Command1->click();
        EXPECT_TRUE(f.isVisible());
        f.Command1->click();
        EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Jeep Mode On", "Jeep Mode Off"}));
        f.Command2->click();
    });
    screen->Form_KeyDown(kF6, 0);
    EXPECT_TRUE(seen);
    EXPECT_NE(screen->vars.Paused, 0);
}

// F6 typed on the playing screen's window, as the window system delivers it:
// the key reaches the screen once, however the dialog it opens watches keys.
TEST_F(F6Key, ATypedF6OpensOneDialog) {
    // The screen must be shown and active for the posted key to be delivered to it.
    screen->show();
    screen->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), screen->windowHandle());
    // An application-wide event filter installed now compacts Qt's list of
    // them: filters that come and go while the key is handled then shift the
    // screen's key preview along the list, as in the running game.
    QObject compact;
    QCoreApplication::instance()->installEventFilter(&compact);
    // Counts each dialog seen still loaded. An unloaded one is skipped, so a dialog closed by its
    // jump is not counted twice.
    int dialogs = 0;
    poll = std::make_unique<QTimer>();
    poll->setInterval(0);
    QObject::connect(poll.get(), &QTimer::timeout, [&dialogs] {
        auto* shown = qobject_cast<CheatCode_Form*>(QApplication::activeModalWidget());
        if (shown && shown->isVisible() && !shown->unloaded()) {
            ++dialogs;
            // Jumps to level 1, stage 2, which closes the dialog and makes the game run again.
            shown->CheatCode_Text->setText("MIVWAX0102");
            shown->Command1->click();
        }
    });
    poll->start();
    // The press and the release are posted to the screen's window, so they go through the
    // application's normal key delivery.
    QCoreApplication::postEvent(screen->windowHandle(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier));
    QCoreApplication::postEvent(screen->windowHandle(),
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_F6, Qt::NoModifier));
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    poll->stop();
    // Exactly one dialog opened, and stage 2 together with the ended pause shows its jump took
    // effect.
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(game.CurrentStage, 2);
    EXPECT_EQ(screen->vars.Paused, 0);
}

}  // namespace
}  // namespace vindrel::flowtest
