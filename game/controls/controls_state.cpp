/*
 * Start-up values: the arrow keys 37, 39, 38, 40, joystick off and absent, both maxima zero.
 */
#include "controls_state.h"

namespace vindrel {

std::array<int16_t, 4> KeyCodes = {37, 39, 38, 40};
int16_t JoystickEnabled = 0;
int16_t JoystickPresent = 0;
int32_t JoyXMax = 0;
int32_t JoyYMax = 0;

}  // namespace vindrel
