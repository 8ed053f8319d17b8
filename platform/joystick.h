#pragma once
// joyGetPos and joyGetDevCapsA: joystick 0's position, buttons and axis
// ranges, read through SDL's joystick subsystem (SDL's first joystick).
//
// What the game relies on: 0 (JOYERR_NOERROR) when the joystick answers and
// a non-zero code otherwise; positions that run from 0 at one end of an axis
// to the axis maximum at the other (65535 for a stick that reports SDL's whole
// range); bit 0 of the button bits for button 1; and a capability record of
// which only the bytes the caller asks for are written (the game asks for 54,
// up to the Y maximum).
//
// Each position query pumps SDL's joystick state first, so it sees the stick
// as it is now; SDL opens no window, installs no signal handler and drops no
// input while Qt's windows have the focus. A device that has fewer than two
// axes is no stick: it answers neither call. The subsystem is started at the
// first call.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct SoundLibraries;

// Results, as the old interface gives them.
enum JoyResult : uint32_t {
    JOYERR_NOERROR = 0,
    MMSYSERR_NODRIVER = 6,   // the joystick subsystem could not be started
    JOYERR_PARMS = 165,      // no such joystick number
    JOYERR_UNPLUGGED = 167,  // joystick 0 is not connected (or is no stick)
};

// The position record, 16 bytes.
struct JOYINFO {
    uint32_t wXpos = 0;
    uint32_t wYpos = 0;
    uint32_t wZpos = 0;
    uint32_t wButtons = 0;  // bit n: button n + 1 down (buttons 1 to 4)
};
static_assert(sizeof(JOYINFO) == 16);

// The capability record in its ANSI form, fields packed as the game declares
// them: X maximum at byte 40, Y maximum at byte 48.
struct JOYCAPSA {
    uint16_t wMid = 0;
    uint16_t wPid = 0;
    char szPname[32] = {};
    uint32_t wXmin = 0;
    uint32_t wXmax = 0;
    uint32_t wYmin = 0;
    uint32_t wYmax = 0;
    uint32_t wZmin = 0;
    uint32_t wZmax = 0;
    uint16_t wNumButtons = 0;
    uint16_t wPeriodMin = 0;
    uint16_t wPeriodMax = 0;
};
static_assert(offsetof(JOYCAPSA, wXmax) == 40 && offsetof(JOYCAPSA, wYmax) == 48);

uint32_t joyGetPos(uint32_t joyId, JOYINFO* info);
// Writes the first `size` bytes of the record (at most all of it); on failure
// the record keeps what it held.
uint32_t joyGetDevCapsA(uint32_t joyId, JOYCAPSA* caps, uint32_t size);

// For the sound libraries' worker (startLoadingSoundLibraries): starts SDL's
// joystick part for the process, so the first poll finds the devices listed.
void readyJoystickAhead(const SoundLibraries& libs);

// Everything joystick 0 reports, for the joystick check program.
struct JoystickState {
    bool connected = false;
    std::string name;
    std::vector<int> axes;  // SDL's range, -32768 .. 32767
    std::vector<bool> buttons;
};
JoystickState joystickState();

namespace joytest {
// SDL's virtual joystick in this process: attaches one with these counts
// (it becomes joystick 0 when no other is connected); false on failure.
bool attachVirtual(int axes, int buttons, const char* name = "Test stick");
// Detaches the virtual joystick, as if unplugged.
void detachVirtual();
// Sets an axis (SDL's range) or a button of the virtual joystick; the game
// sees it at the next position query.
void setAxis(int axis, int value);
void setButton(int button, bool down);
// True when SDL's start has left SIGINT and SIGTERM to their default action.
bool signalsLeftAlone();
}  // namespace joytest

}  // namespace platform
