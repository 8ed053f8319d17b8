/*
 * Notes the game's keyboard repeat requests in two file-scope values, clamped to their ranges,
 * which the two getters hand back unchanged.
 */
#include "keyboard.h"

namespace platform {

namespace {
int speed = -1;
int delay = -1;
}  // namespace

bool SystemParametersInfoA(unsigned action, unsigned uiParam, void*, unsigned) {
    switch (action) {
        case SPI_SETKEYBOARDSPEED:
            // A request of 40 is noted as 31.
            speed = static_cast<int>(uiParam > 31 ? 31 : uiParam);
            return true;
        case SPI_SETKEYBOARDDELAY:
            delay = static_cast<int>(uiParam > 3 ? 3 : uiParam);
            return true;
        default:
            return false;
    }
}

int requestedKeyboardSpeed() {
    return speed;
}
int requestedKeyboardDelay() {
    return delay;
}

}  // namespace platform
