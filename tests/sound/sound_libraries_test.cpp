// The sound libraries, opened at run time: what each part finds when a
// library is missing or is not the one named, the worker that opens them and
// readies SDL before anybody uses them, and what every user does without them.
//
// The libraries are opened once a process, so the cases that use the
// process's own set run in a child process of their own (a death test that
// is expected to exit with 0); a child writes what went wrong to its error
// output, which a failure shows.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/joystick.h"
#include "platform/snd_play_sound.h"
#include "platform/song_synth.h"
#include "platform/sound_libraries.h"
#include "platform/sound_toolkit.h"
#include "support/fresh_process.h"

using platform::SoundLibraries;
using platform::SoundLibraryNames;
using vdtest::check;
using vdtest::inFreshProcess;
using vdtest::waitUntil;

namespace {

// The entry points of each part that are set, and that are not.
struct Found {
    int sdlSet = 0, sdlNull = 0, mixerSet = 0, mixerNull = 0, synthSet = 0, synthNull = 0;
};

Found entryPoints(const SoundLibraries& s) {
    Found f;
#define VD_COUNT_SDL(name) ++(s.name ? f.sdlSet : f.sdlNull);
#define VD_COUNT_MIXER(name) ++(s.name ? f.mixerSet : f.mixerNull);
#define VD_COUNT_SYNTH(name) ++(s.name ? f.synthSet : f.synthNull);
    VD_SDL_CALLS(VD_COUNT_SDL)
    VD_MIXER_CALLS(VD_COUNT_MIXER)
    VD_SYNTH_CALLS(VD_COUNT_SYNTH)
#undef VD_COUNT_SDL
#undef VD_COUNT_MIXER
#undef VD_COUNT_SYNTH
    return f;
}

constexpr const char* kNoSuchLibrary = "libvd-no-such-library.so.0";

}  // namespace

TEST(SoundLibraries, TheInstalledLibrariesOpenWithEveryEntryPoint) {
    const SoundLibraries s = platform::openSoundLibraries();
    EXPECT_TRUE(s.sdl);
    EXPECT_TRUE(s.mixer);
    EXPECT_TRUE(s.synth);
    const Found f = entryPoints(s);
    EXPECT_EQ(f.sdlNull + f.mixerNull + f.synthNull, 0);
    EXPECT_GT(f.sdlSet, 0);
    EXPECT_GT(f.mixerSet, 0);
    EXPECT_GT(f.synthSet, 0);
}

struct MissingCase {
    const char* name;
    SoundLibraryNames names;
    bool sdl, mixer, synth;
};

class Missing : public ::testing::TestWithParam<MissingCase> {};

// A part whose library is missing, or is a library without its entry points,
// is unavailable with every entry point null; the mixer needs SDL as well.
TEST_P(Missing, LeavesItsPartUnavailableAndTheOthersWhole) {
    const MissingCase& c = GetParam();
    const SoundLibraries s = platform::openSoundLibraries(c.names);
    EXPECT_EQ(s.sdl, c.sdl);
    EXPECT_EQ(s.mixer, c.mixer);
    EXPECT_EQ(s.synth, c.synth);
    const Found f = entryPoints(s);
    EXPECT_EQ(c.sdl ? f.sdlNull : f.sdlSet, 0);
    EXPECT_EQ(c.mixer ? f.mixerNull : f.mixerSet, 0);
    EXPECT_EQ(c.synth ? f.synthNull : f.synthSet, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, Missing,
    ::testing::Values(
        MissingCase{"NoSdl",
                    {kNoSuchLibrary, SoundLibraryNames{}.mixer, SoundLibraryNames{}.synth},
                    false,
                    false,
                    true},
        MissingCase{"SdlWithoutItsEntryPoints",
                    {"libm.so.6", SoundLibraryNames{}.mixer, SoundLibraryNames{}.synth},
                    false,
                    false,
                    true},
        MissingCase{"NoMixer",
                    {SoundLibraryNames{}.sdl, kNoSuchLibrary, SoundLibraryNames{}.synth},
                    true,
                    false,
                    true},
        MissingCase{"MixerWithoutItsEntryPoints",
                    {SoundLibraryNames{}.sdl, "libm.so.6", SoundLibraryNames{}.synth},
                    true,
                    false,
                    true},
        MissingCase{"NoSynthesiser",
                    {SoundLibraryNames{}.sdl, SoundLibraryNames{}.mixer, kNoSuchLibrary},
                    true,
                    true,
                    false},
        MissingCase{"NoneNamed", {nullptr, nullptr, nullptr}, false, false, false}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

// Without the libraries nothing plays and nothing breaks: the detection
// finds no playback, the toolkit cannot open, the joystick has no driver,
// the launcher's player stays silent and songs are refused.
TEST(SoundLibraries, WithoutThemEveryUserFindsNoDevice) {
    inFreshProcess([] {
        std::string p;
        static const SoundLibraries none;
        platform::setSoundLibrariesForTesting(&none);
        platform::DetectRecord detect;
        check(p, platform::dws_DetectHardWare(detect) != 0, "the detection failed");
        check(p, detect.DigitalCaps == 0 && detect.DeviceBits == 0, "the detection found playback");
        platform::IdealRecord ideal;
        ideal.DeviceType = platform::dws_DEVICE_HARDWARE;
        ideal.DigitalType = 2;
        ideal.MaxEffects = 8;
        check(p, platform::dws_Init(detect, ideal) == 0, "the toolkit opened");
        check(p, platform::dws_ErrNo() == platform::dws_NOTSUPPORTED,
              "the toolkit's failure is " + std::to_string(platform::dws_ErrNo()));
        platform::JOYINFO info;
        check(p, platform::joyGetPos(0, &info) == platform::MMSYSERR_NODRIVER,
              "the joystick has a driver");
        check(p, !platform::sndPlaySoundA("ROLLOVER.WAV", platform::SND_ASYNC),
              "the launcher's player played");
        const std::vector<uint8_t> wave = {
            'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W',  'A',  'V', 'E', 'f',  'm',  't', ' ',
            16,  0,   0,   0,   1,   0,   1,   0,   0x44, 0xAC, 0,   0,   0x88, 0x58, 1,   0,
            2,   0,   16,  0,   'd', 'a', 't', 'a', 4,    0,    0,   0,   1,    0,    2,   0};
        check(p, platform::soundplayer::decodeWave(wave).empty(), "a wave was decoded");
        namespace ss = platform::songsynth;
        ss::prepare(platform::kSoundFontPath, 44100, nullptr);
        check(p, waitUntil([] { return !ss::readingForTesting(); }), "the read never ended");
        check(p, !ss::play({'M', 'T', 'h', 'd'}, 1), "a song was taken");
        platform::setSoundLibrariesForTesting(nullptr);
        return p;
    });
}

// The worker hands readyAhead SDL alone, and nobody gets the libraries until
// it has returned; a second start does nothing.
TEST(SoundLibraries, TheWorkerReadiesSdlBeforeAnyUserGetsThem) {
    inFreshProcess([] {
        std::string p;
        static std::mutex m;
        static std::condition_variable cv;
        static bool release = false;
        static std::atomic<int> calls{0};
        static std::atomic<bool> sdlOnly{false}, readied{false}, got{false}, gotAfterReady{false};
        platform::startLoadingSoundLibraries([](const SoundLibraries& libs) {
            ++calls;
            sdlOnly = libs.sdl && libs.SDL_InitSubSystem && !libs.mixer && !libs.synth &&
                      !libs.Mix_OpenAudioDevice && !libs.new_fluid_synth;
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [] { return release; });
            readied = true;
        });
        platform::startLoadingSoundLibraries([](const SoundLibraries&) { ++calls; });
        std::thread user([] {
            const SoundLibraries& libs = platform::soundLibraries();
            gotAfterReady = readied.load();
            got = libs.sdl && libs.mixer && libs.synth;
        });
        check(p, waitUntil([] { return calls.load() > 0; }), "readyAhead never ran");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        check(p, !got, "a user got the libraries while they were being readied");
        {
            std::lock_guard<std::mutex> lock(m);
            release = true;
        }
        cv.notify_all();
        user.join();
        check(p, got, "the user did not get every library");
        check(p, gotAfterReady, "the user got them before readyAhead returned");
        check(p, sdlOnly, "readyAhead was not given SDL alone");
        check(p, calls == 1, "readyAhead ran " + std::to_string(calls.load()) + " times");
        return p;
    });
}

namespace {

decltype(&SDL_OpenAudioDevice) realOpen = nullptr;
std::atomic<int> opens{0};

SDL_AudioDeviceID countingOpen(const char* device, int capture, const SDL_AudioSpec* want,
                               SDL_AudioSpec* have, int changes) {
    ++opens;
    return realOpen(device, capture, want, have, changes);
}

}  // namespace

// The device probed on the worker answers the first detection, which opens
// no device of its own; a later detection probes again.
TEST(SoundLibraries, TheFirstDetectionAnswersWithTheProbeMadeAhead) {
    inFreshProcess([] {
        std::string p;
        static SoundLibraries counting = platform::openSoundLibraries();
        realOpen = counting.SDL_OpenAudioDevice;
        counting.SDL_OpenAudioDevice = countingOpen;
        platform::readySoundAhead(counting);
        check(p, opens == 1, "probing ahead opened " + std::to_string(opens.load()) + " devices");
        platform::setSoundLibrariesForTesting(&counting);
        platform::DetectRecord first, second;
        platform::dws_DetectHardWare(first);
        check(p, opens == 1, "the first detection opened a device of its own");
        check(p, first.DigitalCaps != 0, "the probe made ahead found no playback");
        check(p, (first.DeviceBits & 0xFF) == platform::dws_DEVICE_SOFTWARE,
              "the dummy driver is not reported as software");
        platform::dws_DetectHardWare(second);
        check(p, opens == 2, "the second detection did not probe");
        check(p, second.DigitalCaps == first.DigitalCaps && second.DeviceBits == first.DeviceBits,
              "the two detections differ");
        platform::setSoundLibrariesForTesting(nullptr);
        return p;
    });
}
