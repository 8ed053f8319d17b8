#pragma once
// The keyboard's repeat settings as the game asks for them at every new game.
//
// The old call changed the desktop's repeat speed and delay for every program
// and never put them back. Here the request is only noted (tests read it):
// the desktop's settings are never touched, and keys repeat at its rate.

#include <cstdint>

namespace platform {

constexpr unsigned SPI_SETKEYBOARDSPEED = 0x000B;
constexpr unsigned SPI_SETKEYBOARDDELAY = 0x0017;

// Returns true for the two keyboard actions; any other action is refused.
bool SystemParametersInfoA(unsigned action, unsigned uiParam, void* pvParam, unsigned fWinIni);

// What the game last asked for: speed 0 (slowest) .. 31 (fastest), delay
// 0 (shortest) .. 3; -1 before any request.
int requestedKeyboardSpeed();
int requestedKeyboardDelay();

}  // namespace platform
