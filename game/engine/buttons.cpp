// The seven image buttons of the right panel: their pressed look, the pause
// button, and the actions of the others; minimising, restoring and unloading.

#include "game/engine/engine_hooks.h"
#include "game/engine/main_screen.h"
#include "game/sound/sound.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/help_viewer.h"
#include "platform/msgbox.h"
#include "platform/program.h"

namespace vindrel {

void Main_Screen::ImageMouseDown(int k) {
    // A button already marked down ignores further presses, so its 3-pixel shift to the lower
    // right happens once per press.
    if (vars.ButtonDown[k] != 0) return;
    Image[k]->move(Image[k]->x() + 3, Image[k]->y() + 3);
    // Marked before the action runs, so a press of the same button reached through an event yield
    // inside the action is ignored.
    vars.ButtonDown[k] = kOn;
    switch (k) {
        case 1:
            newGameButton();
            break;
        case 2:
            optionsButton();
            break;
        case 3:
            highScoresButton();
            break;
        case 4:
            aboutButton();
            break;
        case 5:
            pauseButton();
            break;
        case 6:
            helpButton();
            break;
        case 7:
            exitButton();
            break;
        default:
            break;
    }
}

void Main_Screen::ImageMouseUp(int k) {
    // Only a button marked kOn is raised, so a release without a press moves nothing.
    if (vars.ButtonDown[k] != kOn) return;
    Image[k]->move(Image[k]->x() - 3, Image[k]->y() - 3);
    vars.ButtonDown[k] = 0;
}

void Main_Screen::Image5_MouseDown(int, int, int, int) {
    ImageMouseDown(5);
}

void Main_Screen::Image5_MouseUp(int, int, int, int) {
    ImageMouseUp(5);
}

// Toggles pause like a click on the pause button. If button 5 is already held, the press is
// skipped, nothing toggles, and the release raises it.
void Main_Screen::pressPauseButton() {
    Image5_MouseDown();
    Image5_MouseUp();
}

void Main_Screen::Form_Deactivate() {
    // Raises any held button so none stays shifted after the window loses activation.
    for (int k = 1; k <= 7; ++k) ImageMouseUp(k);
}

void Main_Screen::giveFocus() {
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void Main_Screen::pauseButton() {
    // Outside a running game only focus is given. Pausing swaps in the resume image, stops all
    // five timers and turns key preview off; resuming reverses each step.
    if (game.GameRunning != 0) {
        if (vars.Paused != 0) {
            Image[5]->setPicture(sprite_form().Pause_Button.image());
            vars.Paused = 0;
            Resume_game();
            setKeyPreview(true);
            giveFocus();
        } else {
            Image[5]->setPicture(sprite_form().Resume_Button.image());
            vars.Paused = kOn;
            pause_game();
            setKeyPreview(false);
        }
    }
    giveFocus();
}

void Main_Screen::newGameButton() {
    if (game.GameRunning != 0) {
        platform::DoEvents();
        if (vars.Paused == 0) pressPauseButton();
        const int answer = platform::MsgBox(
            QStringLiteral(
                "A game is currently in Progress.  Are you sure you want to start a new game?"),
            platform::vbOKCancel, QStringLiteral("Restart Game"));
        // Raised before the answer is checked, so both answers leave it up; on Cancel the game
        // stays paused.
        ImageMouseUp(1);
        if (answer != platform::vbOK) return;
        giveFocus();
        dws_DClear();
        dws_MClear();
        platform::DoEvents();
        // No resume is needed: loadStage clears Paused and restores the pause image.
        init_game();
        return;
    }
    giveFocus();
    dws_DClear();
    dws_MClear();
    init_game();
}

void Main_Screen::optionsButton() {
    giveFocus();
    setAutoRedraw(true, true);
    update_view();
    if (vars.Paused == 0) pressPauseButton();
    callHook(hooks.showOptions);
    setAutoRedraw(false, false);
}

void Main_Screen::highScoresButton() {
    giveFocus();
    // The redraw is prepared only when this press paused the game; auto-redraw is off again after
    // the hook either way.
    if (vars.Paused == 0) {
        pressPauseButton();
        setAutoRedraw(true, true);
        update_view();
    }
    callHook(hooks.showHighScores);
    setAutoRedraw(false, false);
}

void Main_Screen::aboutButton() {
    giveFocus();
    if (vars.Paused == 0) {
        pressPauseButton();
        setAutoRedraw(true, true);
        update_view();
    }
    callHook(hooks.showAboutBox);
    setAutoRedraw(false, false);
}

void Main_Screen::helpButton() {
    giveFocus();
    if (vars.Paused == 0) pressPauseButton();
    platform::WinHelpA(this, platform::joinPath(platform::appPath(), "\\vd_tbw.hlp"),
                       platform::HELP_CONTEXT, 1);
}

void Main_Screen::exitButton() {
    giveFocus();
    if (game.GameRunning != 0) {
        Picture1->setAutoRedraw(true);
        update_view();
        SaveGame();
    }
    dws_DClear();
    dws_MClear();
    stop_game();
    close();
}

void Main_Screen::Form_Resize() {
    if (game.GameRunning == 0) return;
    // Resizes during a game alternate between minimising and restoring through MinimisedState;
    // outside a game it is left unchanged. Restoring does not resume a paused game.
    if (vars.MinimisedState == 0) {
        if (vars.Paused == 0) pressPauseButton();
        setAutoRedraw(true, true);
        Panel3D1->setAutoRedraw(true);
        update_view();
        vars.MinimisedState = kOn;
        return;
    }
    vars.MinimisedState = 0;
    setAutoRedraw(false, false);
    Panel3D1->setAutoRedraw(false);
    const int16_t level = game.FuelLevel;
    // Redraws the spent part of the fuel gauge column by column from x 109 down to the level; at a
    // level of 100 that is ten FUELDEC columns, 109 to 100.
    for (int x = 109; x >= level; --x)
        platform::BitBlt(*Panel3D1, x, 338, 1, 4, sprite_form().FUELDEC, 0, 0, platform::SRCCOPY);
}

void Main_Screen::Form_Unload() {
    CloseSound();
    platform::EndProgram();
}

}  // namespace vindrel
