/*
 * Provides Windows-style joystick calls on top of SDL, reached through soundLibraries. One static
 * Sdl record remembers the single attempt to start the joystick subsystem and holds joystick 0
 * open. currentStick updates SDL, closes the stick when it is unplugged and opens index 0 again.
 * joyGetPos and joyGetDevCapsA shift SDL's signed axes to 0..65535 and fill Windows-style records.
 * joystickState gives the raw values to the check window. The joytest functions attach a virtual
 * stick so these paths can run without hardware.
 */
#include "platform/joystick.h"

#include <signal.h>

#include <algorithm>
#include <cstring>

#include "platform/sound_libraries.h"

namespace platform {

namespace {

constexpr uint32_t kAxisMax = 65535;  // SDL's -32768..32767 as 0..65535
constexpr int kInfoButtons = 4;       // the position record carries buttons 1 to 4

struct Sdl {
    bool tried = false;
    bool ready = false;
    SDL_Joystick* stick = nullptr;  // joystick 0 while it stays attached
};

Sdl& sdl() {
    static Sdl s;
    return s;
}

bool startSubsystem() {
    Sdl& s = sdl();
    // Started at most once: a failed start is not tried again.
    if (s.tried) return s.ready;
    s.tried = true;
    // SDL comes told to read the stick while a Qt window has the focus and
    // to leave SIGINT and SIGTERM alone.
    const SoundLibraries& libs = soundLibraries();
    // Without the SDL library, or when SDL_InitSubSystem returns non-zero, joystick calls report
    // no driver.
    s.ready = libs.sdl && libs.SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    // Nobody reads SDL's event queue: the state is read straight from the
    // joystick after each pump, so no events pile up.
    if (s.ready) soundLibraries().SDL_JoystickEventState(SDL_IGNORE);
    return s.ready;
}

// Joystick 0 with its state as of now, or null when none is connected.
SDL_Joystick* currentStick() {
    if (!startSubsystem()) return nullptr;
    Sdl& s = sdl();
    // With events ignored, this update is what refreshes the stick values and whether the stick is
    // still attached.
    soundLibraries().SDL_JoystickUpdate();
    if (s.stick && !soundLibraries().SDL_JoystickGetAttached(s.stick)) {
        soundLibraries().SDL_JoystickClose(s.stick);
        s.stick = nullptr;
    }
    if (!s.stick && soundLibraries().SDL_NumJoysticks() > 0) {
        s.stick = soundLibraries().SDL_JoystickOpen(0);
        // Updated again so values read right after opening are current.
        if (s.stick) soundLibraries().SDL_JoystickUpdate();
    }
    return s.stick;
}

uint32_t position(SDL_Joystick* js, int axis) {
    // Example: -32768 gives 0, 0 gives 32768, and 32767 gives 65535.
    return static_cast<uint32_t>(soundLibraries().SDL_JoystickGetAxis(js, axis) + 32768);
}

}  // namespace

uint32_t joyGetPos(uint32_t joyId, JOYINFO* info) {
    // Only joystick 0 is answered.
    if (joyId != 0 || !info) return JOYERR_PARMS;
    if (!startSubsystem()) return MMSYSERR_NODRIVER;
    SDL_Joystick* js = currentStick();
    // The position record needs X and Y, so a stick with fewer than two axes counts as unplugged.
    if (!js || soundLibraries().SDL_JoystickNumAxes(js) < 2) return JOYERR_UNPLUGGED;
    JOYINFO out;
    out.wXpos = position(js, 0);
    out.wYpos = position(js, 1);
    out.wZpos = soundLibraries().SDL_JoystickNumAxes(js) > 2 ? position(js, 2) : 0;
    const int buttons = std::min(soundLibraries().SDL_JoystickNumButtons(js), kInfoButtons);
    // Bit b stands for button b + 1; buttons past the fourth are not reported.
    for (int b = 0; b < buttons; ++b)
        if (soundLibraries().SDL_JoystickGetButton(js, b)) out.wButtons |= 1u << b;
    *info = out;
    return JOYERR_NOERROR;
}

uint32_t joyGetDevCapsA(uint32_t joyId, JOYCAPSA* caps, uint32_t size) {
    if (joyId != 0 || !caps) return JOYERR_PARMS;
    if (!startSubsystem()) return MMSYSERR_NODRIVER;
    SDL_Joystick* js = currentStick();
    if (!js || soundLibraries().SDL_JoystickNumAxes(js) < 2) return JOYERR_UNPLUGGED;
    JOYCAPSA out;
    out.wMid = soundLibraries().SDL_JoystickGetVendor(js);
    out.wPid = soundLibraries().SDL_JoystickGetProduct(js);
    if (const char* name = soundLibraries().SDL_JoystickName(js))
        std::strncpy(out.szPname, name, sizeof out.szPname - 1);
    out.wXmax = kAxisMax;
    out.wYmax = kAxisMax;
    if (soundLibraries().SDL_JoystickNumAxes(js) > 2) out.wZmax = kAxisMax;
    out.wNumButtons =
        static_cast<uint16_t>(std::max(0, soundLibraries().SDL_JoystickNumButtons(js)));
    out.wPeriodMin = 10;
    out.wPeriodMax = 1000;
    // Only as many bytes as the caller says fit are copied, so a smaller record gets the leading
    // fields.
    std::memcpy(caps, &out, std::min<size_t>(size, sizeof out));
    return JOYERR_NOERROR;
}

void readyJoystickAhead(const SoundLibraries& libs) {
    if (libs.sdl) libs.SDL_InitSubSystem(SDL_INIT_JOYSTICK);
}

JoystickState joystickState() {
    JoystickState state;
    SDL_Joystick* js = currentStick();
    if (!js) return state;
    state.connected = true;
    if (const char* name = soundLibraries().SDL_JoystickName(js)) state.name = name;
    // Every axis and button is read, unlike the three axes and four buttons of joyGetPos.
    for (int a = 0; a < soundLibraries().SDL_JoystickNumAxes(js); ++a)
        state.axes.push_back(soundLibraries().SDL_JoystickGetAxis(js, a));
    for (int b = 0; b < soundLibraries().SDL_JoystickNumButtons(js); ++b)
        state.buttons.push_back(soundLibraries().SDL_JoystickGetButton(js, b) != 0);
    return state;
}

namespace joytest {

namespace {
SDL_Joystick* virtualStick = nullptr;
}

bool attachVirtual(int axes, int buttons, const char* name) {
    // Only one virtual stick at a time, and only once SDL has started.
    if (!startSubsystem() || virtualStick) return false;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.name = name;
    const int index = soundLibraries().SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    virtualStick = soundLibraries().SDL_JoystickOpen(index);
    return virtualStick != nullptr;
}

void detachVirtual() {
    if (!virtualStick) return;
    // The instance id is taken before closing. Detaching needs the device index, which is then
    // found by matching that id.
    const SDL_JoystickID id = soundLibraries().SDL_JoystickInstanceID(virtualStick);
    soundLibraries().SDL_JoystickClose(virtualStick);
    virtualStick = nullptr;
    for (int i = 0; i < soundLibraries().SDL_NumJoysticks(); ++i) {
        if (soundLibraries().SDL_JoystickGetDeviceInstanceID(i) == id) {
            soundLibraries().SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

void setAxis(int axis, int value) {
    if (virtualStick)
        soundLibraries().SDL_JoystickSetVirtualAxis(
            virtualStick, axis, static_cast<Sint16>(std::clamp(value, -32768, 32767)));
}

void setButton(int button, bool down) {
    if (virtualStick)
        soundLibraries().SDL_JoystickSetVirtualButton(virtualStick, button,
                                                      down ? SDL_PRESSED : SDL_RELEASED);
}

// True only when both SIGINT and SIGTERM still have their default handlers; a failed query counts
// as false.
bool signalsLeftAlone() {
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return false;
    }
    return true;
}

}  // namespace joytest

}  // namespace platform
