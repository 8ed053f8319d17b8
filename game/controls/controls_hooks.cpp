/*
 * Points the engine's joystick hooks at the probe and poll below, and its options hook at the
 * options dialog, parented to whatever window is active when called.
 */
#include "game/controls/controls_hooks.h"

#include <QApplication>

#include "game/controls/joystick.h"
#include "game/engine/engine_hooks.h"
#include "game/frontend/setup_form.h"

namespace vindrel {

void installControlsHooks() {
    hooks.DetectJoystick = [] { DetectJoystick(); };
    hooks.PollJoystick = [] { PollJoystick(); };
    hooks.showOptions = [] { showOptionsDialog(QApplication::activeWindow()); };
}

}  // namespace vindrel
