// The playing screen's keys and the fuel timer.

#include "game/controls/controls_state.h"
#include "game/engine/engine_hooks.h"
#include "game/engine/main_screen.h"
#include "game/sound/sound.h"
#include "game/sound/sound_switches.h"
#include "platform/msgbox.h"

namespace vindrel {

namespace {
constexpr int16_t kEsc = 27, kF6 = 117, kF3 = 114, kSpace = 32;
}

void Main_Screen::Form_KeyDown(int16_t KeyCode, int16_t) {
    if (game.GameRunning == 0) return;
    if (KeyCode == kEsc) {
        quitQuestion();
    } else if (KeyCode == KeyCodes[0]) {
        game.HeroDirection = kLeft;
    } else if (KeyCode == KeyCodes[1]) {
        game.HeroDirection = kRight;
    } else if (KeyCode == KeyCodes[2]) {
        game.HeroDirection = kUp;
    } else if (KeyCode == KeyCodes[3]) {
        game.HeroDirection = kDown;
    } else if (KeyCode == kF6) {
        if (vars.Paused == 0) pressPauseButton();
        Picture1->setAutoRedraw(true);
        update_view();
        callHook(hooks.showCheatCodeForm);
        Picture1->setAutoRedraw(false);
    } else if (KeyCode == kF3) {
        if (vars.Paused != 0) {
            Image[5]->setPicture(sprite_form().Pause_Button.image());
            vars.Paused = 0;
            Resume_game();
        } else {
            Image[5]->setPicture(sprite_form().Resume_Button.image());
            vars.Paused = kOn;
            pause_game();
        }
        giveFocus();
    } else if (KeyCode == kSpace) {
        stun();
    }
}

void Main_Screen::quitQuestion() {
    pressPauseButton();
    setAutoRedraw(true, true);
    update_view();
    // A game that F3 had paused runs on while the questions are open; its end
    // waits for them, so no ending is shown over an unanswered question.
    vars.QuitQuestionOpen = true;
    const int answer = platform::MsgBox(QStringLiteral("Do You Want Quit The Current Game?"),
                                        platform::vbYesNo, QStringLiteral("Quit Current Game"));
    if (answer == platform::vbYes) {
        // A game lost or won behind the question has nothing left to save.
        const bool endedMeanwhile = game.GameOver != 0;
        game.GameOver = kOn;
        // The second press pauses a game that the first one resumed: done
        // before the save question, so the game saved is the one the player
        // quit. A game the first press paused is resumed after it, and the
        // next tick ends it.
        const bool resumedByFirstPress = vars.Paused == 0;
        if (resumedByFirstPress) pressPauseButton();
        if (!endedMeanwhile) SaveGame();
        vars.QuitQuestionOpen = false;
        if (!resumedByFirstPress) pressPauseButton();
        return;
    }
    vars.QuitQuestionOpen = false;
    setAutoRedraw(false, false);
}

void Main_Screen::stun() {
    if (game.StunActive != 0 || game.FuelLevel < 22) return;
    const int count = game.EnemyCount;
    for (int i = 0; i < count; ++i) {
        const EnemyCar& car = game.Enemies[i];
        if (car.CellX != vars.CurrentX && car.CellY != vars.CurrentY) continue;
        game.EnemyStunned[i] = kOn;
        game.StunActive = kOn;
        if (SoundEnabled != 0 && SoundAvailable != 0) PlayEffect(SoundIds[5], 1);
        game.StunEndTick = game.TickCount + 20;
        if (game.NuclearMode == 0)
            for (int n = 0; n < 7; ++n) fuel_step();
    }
}

void Main_Screen::Timer2_Timer() {
    fuel_step();
}

}  // namespace vindrel
