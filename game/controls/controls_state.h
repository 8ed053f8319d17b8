#pragma once
// Key bindings and joystick values shared with the playing screen.

#include <array>
#include <cstdint>

namespace vindrel {

// Virtual-key codes of Car Left, Car Right, Car Up, Car Down.
extern std::array<int16_t, 4> KeyCodes;
extern int16_t JoystickEnabled;
extern int16_t JoystickPresent;
extern int32_t JoyXMax;
extern int32_t JoyYMax;

}  // namespace vindrel
