#pragma once
// Calls from the engine into windows and devices that other parts of the game
// provide: the joystick poll, the high-score check and the dialogs. The engine
// calls each where it belongs; a part that is not linked in leaves its hook
// empty, and the call then does nothing.

#include <functional>

namespace vindrel {

struct EngineHooks {
    std::function<void()> DetectJoystick;  // start-up: probe joystick 0, read its maxima
    std::function<void()> PollJoystick;
    std::function<void()> CheckHighScore;
    std::function<void()> showWinnerForm;     // modal
    std::function<void()> showCheatCodeForm;  // modal
    std::function<void()> showOptions;        // modal
    std::function<void()> showHighScores;     // modeless
    std::function<void()> showAboutBox;       // modal
};

extern EngineHooks hooks;

inline void callHook(const std::function<void()>& f) {
    if (f) f();
}

}  // namespace vindrel
