#include "platform/sound_libraries.h"

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

namespace {

static_assert(FLUIDSYNTH_VERSION_MAJOR == 2, "libfluidsynth.so.3 is the library of version 2");

// Looks up every entry point of one library; false when it cannot be opened
// or lacks one. Global, so that what the synthesiser pulls in (its OpenMP
// runtime) can be found by name.
template <typename Lookup>
bool open(const char* file, Lookup lookupAll) {
    void* handle = file ? dlopen(file, RTLD_NOW | RTLD_GLOBAL) : nullptr;
    if (!handle) return false;
    if (lookupAll(handle)) return true;
    dlclose(handle);
    return false;
}

template <typename F>
bool lookup(void* handle, const char* name, F& entry) {
    entry = reinterpret_cast<F>(dlsym(handle, name));
    return entry != nullptr;
}

struct Loader {
    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
    SoundLibraries libraries;
    std::atomic<const SoundLibraries*> seen{nullptr};  // set once they are opened
    const SoundLibraries* substitute = nullptr;
};

Loader& loader() {
    static Loader& l = *new Loader;  // the worker may outlive static destruction
    return l;
}

void publish(Loader& l, SoundLibraries libraries) {
    std::lock_guard<std::mutex> lock(l.mutex);
    l.libraries = std::move(libraries);
    l.seen = &l.libraries;
    l.done.notify_all();
}

#define VD_LOOKUP(name) all = lookup(h, #name, s.name) && all;
#define VD_CLEAR(name) s.name = nullptr;

void openSdl(SoundLibraries& s, const char* file) {
    s.sdl = open(file, [&s](void* h) {
        bool all = true;
        VD_SDL_CALLS(VD_LOOKUP)
        return all;
    });
    if (!s.sdl) {
        VD_SDL_CALLS(VD_CLEAR)
        return;
    }
    s.SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    s.SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
}

// After openSdl: the mixer is built on SDL.
void openMixerAndSynth(SoundLibraries& s, const SoundLibraryNames& names) {
    s.mixer = s.sdl && open(names.mixer, [&s](void* h) {
                  bool all = true;
                  VD_MIXER_CALLS(VD_LOOKUP)
                  return all;
              });
    if (!s.mixer) {
        VD_MIXER_CALLS(VD_CLEAR)
    }
    s.synth = open(names.synth, [&s](void* h) {
        bool all = true;
        VD_SYNTH_CALLS(VD_LOOKUP)
        return all;
    });
    if (!s.synth) {
        VD_SYNTH_CALLS(VD_CLEAR)
    }
}

#undef VD_LOOKUP
#undef VD_CLEAR

}  // namespace

SoundLibraries openSoundLibraries(const SoundLibraryNames& names) {
    SoundLibraries s;
    openSdl(s, names.sdl);
    openMixerAndSynth(s, names);
    return s;
}

void startLoadingSoundLibraries(std::function<void(const SoundLibraries&)> readyAhead) {
    Loader& l = loader();
    {
        std::lock_guard<std::mutex> lock(l.mutex);
        if (l.started) return;
        l.started = true;
    }
    std::thread([&l, readyAhead = std::move(readyAhead)] {
        // SDL's parts are readied before the mixer and the synthesiser, with
        // the many libraries they pull in, are opened: a part's start takes
        // the dynamic loader's lock, which opening those holds.
        SoundLibraries s;
        openSdl(s, SoundLibraryNames{}.sdl);
        if (readyAhead) readyAhead(s);
        openMixerAndSynth(s, SoundLibraryNames{});
        publish(l, std::move(s));
    }).detach();
}

const SoundLibraries& soundLibraries() {
    Loader& l = loader();
    if (const SoundLibraries* s = l.seen.load(std::memory_order_acquire)) {
        return l.substitute ? *l.substitute : *s;
    }
    std::unique_lock<std::mutex> lock(l.mutex);
    if (!l.started) {
        l.started = true;
        lock.unlock();
        publish(l, openSoundLibraries());
        lock.lock();
    }
    l.done.wait(lock, [&l] { return l.seen.load() != nullptr; });
    return l.substitute ? *l.substitute : l.libraries;
}

void setSoundLibrariesForTesting(const SoundLibraries* libraries) {
    soundLibraries();  // the real ones are opened first, so nothing waits later
    loader().substitute = libraries;
}

}  // namespace platform
