/*
 * Reads joystick 0 into the shared car heading. DetectJoystick runs first at start-up, setting
 * JoystickPresent and then the maxima. Each poll compares the position against thresholds of 3/10
 * and 7/10 of those maxima.
 */
#include "game/controls/joystick.h"

#include "game/controls/controls_state.h"
#include "game/engine/game_state.h"
#include "platform/send_keys.h"

namespace vindrel {

int32_t JoyLastX = 0;
int32_t JoyLastY = 0;
platform::JOYINFO JoyInfo;
platform::JOYCAPSA JoyCaps;

// Rounds half to even: for 65535, q = 6553 and r = 5 with q odd, so 6554. The poll then turns left
// below 19662 and right above 45878.
int32_t tenthRoundedEven(int32_t maximum) {
    int32_t q = maximum / 10;
    const int32_t r = maximum % 10;
    if (r > 5 || (r == 5 && q % 2 != 0)) ++q;
    return q;
}

void DetectJoystick() {
    JoystickPresent = platform::joyGetPos(0, &JoyInfo) == platform::JOYERR_NOERROR ? kOn : 0;
    ReadJoystickMaxima();
}

void ReadJoystickMaxima() {
    platform::joyGetDevCapsA(0, &JoyCaps, kJoyCapsSize);
    // Only the low 16 bits count, so an axis maximum lies between 0 and 65535.
    JoyXMax = static_cast<int32_t>(JoyCaps.wXmax & 0xFFFF);
    JoyYMax = static_cast<int32_t>(JoyCaps.wYmax & 0xFFFF);
}

void PollJoystick() {
    // A failed read leaves JoyLastX, JoyLastY and the heading as they were.
    if (platform::joyGetPos(0, &JoyInfo) != platform::JOYERR_NOERROR) return;
    JoyLastX = static_cast<int32_t>(JoyInfo.wXpos & 0xFFFF);
    JoyLastY = static_cast<int32_t>(JoyInfo.wYpos & 0xFFFF);
    const int32_t cx = tenthRoundedEven(JoyXMax);
    if (JoyLastX < 3 * cx) {
        game.HeroDirection = kLeft;
    } else if (JoyLastX > 7 * cx) {
        game.HeroDirection = kRight;
    }
    // After X on purpose: a stick pushed into a corner ends up vertical.
    const int32_t cy = tenthRoundedEven(JoyYMax);
    if (JoyLastY < 3 * cy) {
        game.HeroDirection = kUp;
    } else if (JoyLastY > 7 * cy) {
        game.HeroDirection = kDown;
    }
    // Bit 0 is button 1, so each poll that finds it held sends another Space.
    if (JoyInfo.wButtons & 1u) platform::SendKeys(QStringLiteral("{ }"));
}

}  // namespace vindrel
