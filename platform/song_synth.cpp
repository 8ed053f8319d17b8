#include "song_synth.h"

#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "files.h"
#include "platform/sound_libraries.h"

namespace platform::songsynth {

namespace {

struct Synth {
    // Guards everything below: the mixer renders on its own thread.
    std::mutex mutex;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    bool reading = false;  // the soundfont is being read
    bool failed = false;   // reading it failed
    bool waiting = false;  // a song waits for the soundfont
    std::vector<uint8_t> waitingSong;
    int waitingLoops = 0;
    int64_t frames = 0;  // rendered of the current song
    int reads = 0;       // started
    void (*lateFailure)() = nullptr;
    bool held = false;  // for tests: a read keeps its result until released
    std::condition_variable released;
};

// Never destroyed: the mixer's thread may still render while the process
// ends, and the reading thread may still run.
Synth& state() {
    static Synth& s = *new Synth;
    return s;
}

// The soundfont reader loads the samples with an OpenMP team, one thread a
// core, for a one-off read of a few megabytes: one thread does it as fast.
void useOneOpenMpThread() {
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

bool startLocked(Synth& s, const std::vector<uint8_t>& bytes, int loops) {
    if (s.player) {
        soundLibraries().delete_fluid_player(s.player);
        s.player = nullptr;
    }
    // Every song starts on a synthesiser without notes, programs or controls left.
    soundLibraries().fluid_synth_system_reset(s.synth);
    s.frames = 0;
    s.player = soundLibraries().new_fluid_player(s.synth);
    if (!s.player) return false;
    if (soundLibraries().fluid_player_add_mem(s.player, bytes.data(), bytes.size()) != FLUID_OK ||
        soundLibraries().fluid_player_set_loop(s.player, loops) != FLUID_OK ||
        soundLibraries().fluid_player_play(s.player) != FLUID_OK) {
        soundLibraries().delete_fluid_player(s.player);
        s.player = nullptr;
        return false;
    }
    return true;
}

void read(std::string path, int rate) {
    const SoundLibraries& libs = soundLibraries();
    useOneOpenMpThread();
    fluid_settings_t* settings = libs.synth ? libs.new_fluid_settings() : nullptr;
    fluid_synth_t* synth = nullptr;
    bool ok = false;
    if (settings) {
        soundLibraries().fluid_settings_setnum(settings, "synth.sample-rate", rate);
        soundLibraries().fluid_settings_setint(settings, "synth.cpu-cores", 1);
        soundLibraries().fluid_settings_setint(settings, "synth.lock-memory", 0);
        // The song moves on with the samples rendered: no timer thread.
        soundLibraries().fluid_settings_setstr(settings, "player.timing-source", "sample");
        synth = soundLibraries().new_fluid_synth(settings);
        ok = synth && soundLibraries().fluid_synth_sfload(synth, path.c_str(), 1) != FLUID_FAILED;
        // The loudness the mixer's own MIDI player gave songs.
        if (ok) soundLibraries().fluid_synth_set_gain(synth, 1.2f);
    }
    Synth& s = state();
    bool lateFailure = false;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.released.wait(lock, [&s] { return !s.held; });
        s.reading = false;
        if (ok) {
            s.settings = settings;
            s.synth = synth;
            if (s.waiting) {
                lateFailure = !startLocked(s, s.waitingSong, s.waitingLoops);
            }
        } else {
            s.failed = true;
            lateFailure = s.waiting;
        }
        s.waiting = false;
        s.waitingSong.clear();
    }
    if (!ok) {
        if (synth) soundLibraries().delete_fluid_synth(synth);
        if (settings) soundLibraries().delete_fluid_settings(settings);
    }
    if (lateFailure && s.lateFailure) s.lateFailure();
}

}  // namespace

void prepare(const char* soundFontPath, int rate, void (*lateFailure)()) {
    Synth& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.lateFailure = lateFailure;
    if (s.synth || s.reading || s.failed) return;
    // No soundfont at all is known at once: every song then fails as asked for.
    // Only a regular file: the reader would wait for ever on a pipe.
    if (readFileBounded(soundFontPath, 0).status != ReadStatus::Ok) {
        s.failed = true;
        return;
    }
    s.reading = true;
    ++s.reads;
    std::thread(read, std::string(soundFontPath), rate).detach();
}

bool play(std::vector<uint8_t> bytes, int loops) {
    Synth& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.synth) {
        s.waiting = false;
        return startLocked(s, bytes, loops);
    }
    if (!s.reading) return false;
    s.waiting = true;
    s.waitingSong = std::move(bytes);
    s.waitingLoops = loops;
    return true;
}

void stop() {
    Synth& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.waiting = false;
    s.waitingSong.clear();
    if (s.player) {
        soundLibraries().delete_fluid_player(s.player);
        s.player = nullptr;
        soundLibraries().fluid_synth_system_reset(s.synth);  // silent at once, no release tail
    }
}

void render(uint8_t* stream, int bytes) {
    Synth& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Without a song the stream keeps the silence the mixer put there.
    if (!s.player) return;
    const int frames = bytes / 4;
    soundLibraries().fluid_synth_write_s16(s.synth, frames, stream, 0, 2, stream, 1, 2);
    s.frames += frames;
}

bool playing() {
    Synth& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.waiting ||
           (s.player && soundLibraries().fluid_player_get_status(s.player) == FLUID_PLAYER_PLAYING);
}

bool waiting() {
    Synth& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.waiting;
}

int64_t framesOfSong() {
    Synth& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.player ? s.frames : 0;
}

int soundFontReads() {
    Synth& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.reads;
}

void holdReadForTesting(bool hold) {
    Synth& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.held = hold;
    }
    s.released.notify_all();
}

bool readingForTesting() {
    Synth& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.reading;
}

}  // namespace platform::songsynth
