#pragma once
// The sound libraries (SDL for the audio device and the joystick, its mixer,
// and the synthesiser that plays songs), opened at run time rather than
// linked: together with what they pull in they are some fifty shared objects,
// and loading them at exec would hold up the first window. A program starts
// loading them on a worker thread first thing (startLoadingSoundLibraries);
// each user asks for them (soundLibraries) and waits only if they are not
// there yet. A library that cannot be opened leaves its part unavailable:
// no sound device, no songs or no joystick, as when the hardware is missing.

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <functional>

namespace platform {

// The entry points used, each list for one library.
// clang-format off
#define VD_SDL_CALLS(X) \
    X(SDL_InitSubSystem) \
    X(SDL_QuitSubSystem) \
    X(SDL_SetHintWithPriority) \
    X(SDL_OpenAudioDevice) \
    X(SDL_CloseAudioDevice) \
    X(SDL_GetCurrentAudioDriver) \
    X(SDL_PauseAudioDevice) \
    X(SDL_LockAudioDevice) \
    X(SDL_UnlockAudioDevice) \
    X(SDL_QueueAudio) \
    X(SDL_GetQueuedAudioSize) \
    X(SDL_ClearQueuedAudio) \
    X(SDL_BuildAudioCVT) \
    X(SDL_ConvertAudio) \
    X(SDL_RWFromConstMem) \
    X(SDL_LoadWAV_RW) \
    X(SDL_FreeWAV) \
    X(SDL_NumJoysticks) \
    X(SDL_JoystickOpen) \
    X(SDL_JoystickClose) \
    X(SDL_JoystickUpdate) \
    X(SDL_JoystickGetAttached) \
    X(SDL_JoystickNumAxes) \
    X(SDL_JoystickNumButtons) \
    X(SDL_JoystickGetAxis) \
    X(SDL_JoystickGetButton) \
    X(SDL_JoystickName) \
    X(SDL_JoystickEventState) \
    X(SDL_JoystickInstanceID) \
    X(SDL_JoystickGetVendor) \
    X(SDL_JoystickGetProduct) \
    X(SDL_JoystickGetDeviceInstanceID) \
    X(SDL_JoystickSetVirtualButton) \
    X(SDL_JoystickSetVirtualAxis) \
    X(SDL_JoystickAttachVirtualEx) \
    X(SDL_JoystickDetachVirtual)

#define VD_MIXER_CALLS(X) \
    X(Mix_OpenAudioDevice) \
    X(Mix_CloseAudio) \
    X(Mix_AllocateChannels) \
    X(Mix_HookMusic) \
    X(Mix_QuickLoad_RAW) \
    X(Mix_FreeChunk) \
    X(Mix_PlayChannel) \
    X(Mix_HaltChannel) \
    X(Mix_Playing)

#define VD_SYNTH_CALLS(X) \
    X(new_fluid_settings) \
    X(delete_fluid_settings) \
    X(fluid_settings_setint) \
    X(fluid_settings_setnum) \
    X(fluid_settings_setstr) \
    X(new_fluid_synth) \
    X(delete_fluid_synth) \
    X(fluid_synth_sfload) \
    X(fluid_synth_set_gain) \
    X(fluid_synth_system_reset) \
    X(fluid_synth_write_s16) \
    X(new_fluid_player) \
    X(delete_fluid_player) \
    X(fluid_player_add_mem) \
    X(fluid_player_set_loop) \
    X(fluid_player_play) \
    X(fluid_player_get_status)

// clang-format on

struct SoundLibraries {
    // Each true only when its library opened with every entry point below;
    // the mixer needs SDL as well.
    bool sdl = false;
    bool mixer = false;
    bool synth = false;
#define VD_ENTRY_POINT(name) decltype(&::name) name = nullptr;
    VD_SDL_CALLS(VD_ENTRY_POINT)
    VD_MIXER_CALLS(VD_ENTRY_POINT)
    VD_SYNTH_CALLS(VD_ENTRY_POINT)
#undef VD_ENTRY_POINT
};

// The file names the libraries are opened by.
struct SoundLibraryNames {
    const char* sdl = "libSDL2-2.0.so.0";
    const char* mixer = "libSDL2_mixer-2.0.so.0";
    const char* synth = "libfluidsynth.so.3";
};

// Opens the libraries named and looks up their entry points. SDL, once
// opened, is told to leave the process's signals alone (Qt's event loop
// answers them) and to read the joystick while a Qt window has the focus.
SoundLibraries openSoundLibraries(const SoundLibraryNames& names = {});

// Starts opening the libraries on a worker thread, which runs readyAhead
// with SDL alone, once it is open and before the others are (through the
// libraries given, never soundLibraries), and before any user gets them:
// the place for the slow first start of a part (SDL's audio probes its
// drivers and the session bus, its joystick part the input devices).
// Returns at once; only the first call does anything.
void startLoadingSoundLibraries(std::function<void(const SoundLibraries&)> readyAhead = {});

// The libraries, opened: waits for the worker when one was started, else
// opens them here (starting nothing).
const SoundLibraries& soundLibraries();

// For tests: the libraries every user sees until called again with null.
void setSoundLibrariesForTesting(const SoundLibraries* libraries);

}  // namespace platform
