// The game-state tick: joystick poll, end of a stun, a pending level, the
// crash with its explosion, and the end of the game.

#include "game/controls/controls_state.h"
#include "game/engine/engine_hooks.h"
#include "game/engine/main_screen.h"
#include "game/sound/sound.h"
#include "game/sound/sound_switches.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/program.h"

namespace vindrel {

namespace {
constexpr int kExplosionFrames = 15;
constexpr float kExplosionFrameSeconds = 0.16f;
}  // namespace

void Main_Screen::Game_Loop_Timer() {
    if (JoystickEnabled != 0 && JoystickPresent != 0) callHook(hooks.PollJoystick);
    if (vars.AnimationBusy != 0) return;
    if (game.GameOver != 0) {
        if (vars.QuitQuestionOpen) return;  // ended once the question is answered
        endOfGame();
        return;
    }
    if (game.StunActive != 0 && game.TickCount > game.StunEndTick) {
        game.StunActive = 0;
        for (int i = 0; i < game.EnemyCount; ++i) game.EnemyStunned[i] = 0;
    }
    if (game.LevelPending != 0) {
        if (game.CurrentLevel > kLastLevel) {
            game.GameOver = kOn;
            vars.GameWon = kOn;
        } else {
            game.LevelPending = 0;
            Load_Level_Data();
        }
    }
    if (game.CarCrashed == kOn && !vars.CrashRestarting) crash();
}

void Main_Screen::crash() {
    SpriteForm& sf = sprite_form();
    if (SoundEnabled != 0 && SoundAvailable != 0) PlayEffect(SoundIds[2], 1);
    stop_game();
    vars.AnimationBusy = kOn;
    if (LevelTable[game.CurrentLevel].EnemyCount != 0) --game.CarsLeft;

    const uint32_t loads = vars.loadCount;
    int frame = 0;
    for (int n = 0; n < kExplosionFrames; ++n) {
        if (++frame > 5) frame = 1;
        composeFrame();
        DrawMaskedSprite(sf.explosion, static_cast<int16_t>(frame), game.HeroX - game.ScrollX + 12,
                         game.HeroY - game.ScrollY + 12, 32, 31, sf.Picture1_work);
        showFrame();
        WaitSeconds(kExplosionFrameSeconds);
        if (platform::ProgramEnding()) return;  // closed during the explosion
        if (vars.loadCount != loads) {          // a new game began meanwhile
            vars.AnimationBusy = 0;
            return;
        }
    }
    vars.AnimationBusy = 0;

    if (game.CarsLeft == 0) {
        game.GameOver = kOn;
        car_label->setCaption(twoDigits(game.CarsLeft));
        return;
    }
    // The level is looked up again: a level jump from the cheat dialog, whose
    // key is still handled during the explosion, may have changed it.
    if (LevelTable[game.CurrentLevel].EnemyCount == 0) {
        game.CurrentStage = 1;
        ++game.CurrentLevel;
        game.LevelPending = kOn;
    }
    // The stage restarts with the crash still pending, so the level reader
    // keeps the flag list and the taken flags stay taken.
    vars.CrashRestarting = true;
    Load_Stage_Data();
    vars.CrashRestarting = false;
    vars.AnimationBusy = 0;
    game.CarCrashed = 0;
}

void Main_Screen::endOfGame() {
    dws_DClear();
    dws_MClear();
    Game_Loop.setEnabled(false);
    // A game quit with Esc still has its timers running: stopped here, the
    // car cannot score and the render tick cannot paint the track over the
    // title picture while the ending's box is open.
    stop_game();
    radar_screen->cls();
    Picture1->setPicture(sprite_form().intro_picture.image());
    Picture1->cls();
    if (vars.GameWon == kOn) {
        PlaySong(platform::joinPath(platform::appPath(), "\\you_won.mid"), 0);
        callHook(hooks.showWinnerForm);
        if (platform::ProgramEnding()) return;  // closed while the window was up
        stop_game();
        Game_Loop.setEnabled(false);
        game.GameRunning = 0;
        game.CurrentLevel = kLastLevel;
        game.CurrentStage = 3;
    } else {
        platform::MsgBox(QStringLiteral("Game Over!!!\rLevel:") + numberText(game.CurrentLevel) +
                             QStringLiteral(" Stage:") + numberText(game.CurrentStage) +
                             QStringLiteral(" Score:") + numberText(game.Score),
                         platform::vbOKOnly, QStringLiteral("Vindrel"));
        if (platform::ProgramEnding()) return;  // closed while the box was up
        stop_game();
        Game_Loop.setEnabled(false);
        game.GameRunning = 0;
    }
    callHook(hooks.CheckHighScore);
}

}  // namespace vindrel
