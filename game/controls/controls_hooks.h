#pragma once
// Fills the engine's hooks for the joystick (the start-up probe and the poll)
// and the options dialog.

namespace vindrel {

void installControlsHooks();

}  // namespace vindrel
