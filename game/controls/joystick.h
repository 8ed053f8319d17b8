#pragma once
// Joystick 0 steering the car: the probe at start-up, the two axis maxima
// (read at start-up and at each calibration), and the poll of every
// game-state tick, which turns the stick into a heading and button 1 into a
// Space keystroke.

#include <cstdint>

#include "platform/joystick.h"

namespace vindrel {

// Position of the latest successful poll (low 16 bits); only the poll uses them.
extern int32_t JoyLastX;
extern int32_t JoyLastY;
// The records the two joystick calls fill.
extern platform::JOYINFO JoyInfo;
extern platform::JOYCAPSA JoyCaps;

// The size of the capability record the game hands over: up to the Y maximum.
constexpr uint32_t kJoyCapsSize = 54;

// Start-up: JoystickPresent from whether joystick 0 answers, then the maxima
// (whatever the probe found).
void DetectJoystick();
// JoyXMax and JoyYMax from the capability record; a failed query leaves the
// record, and so the maxima, as they were.
void ReadJoystickMaxima();
// One poll: left/right when X lies below 3/10 or above 7/10 of its maximum,
// then up/down likewise for Y (so a corner gives the vertical heading); the
// middle band changes nothing. Button 1 sends one Space keystroke.
void PollJoystick();

// A tenth of an axis maximum, rounded to the nearest whole number with a
// half going to the even neighbour.
int32_t tenthRoundedEven(int32_t maximum);

}  // namespace vindrel
