// Opening the sound: the device kind chosen, the two warnings, the switches;
// closing it: stop, free every slot, close.
#include <algorithm>
#include <cstdlib>

#include "sound_fixture.h"
#include "support/case_name.h"

using namespace vindrel;
using platform::soundtest::Detection;
using soundfixture::SoundTest;

namespace {

// The toolkit's text keeps its carriage return; only displayText turns it into a line break.
const char* kNoPlayback =
    "Your computer does not support sound playback.\r Music and sounds will be disabled.";
// Shown when playback exists but the caps fall short; the cases below expect it for caps 1 and 5.
const char* kNo8BitStereo =
    "The Sound ToolKit supports sound playback on your computer.  However, this game requires "
    "8-bit stereo which your computer does not support.  Your sound hardware does not support "
    "11025Hz, two channel, 8 bit sound This game will not run properly on your computer.";

// Sets only the two fields these tests vary; every other field keeps Detection's defaults.
Detection detected(uint32_t deviceBits, uint32_t caps) {
    Detection d;
    d.record.DeviceBits = deviceBits;
    d.record.DigitalCaps = caps;
    return d;
}

struct DeviceCase {
    uint32_t deviceBits;
    uint32_t deviceType;
};

class DeviceTypeTest : public SoundTest, public ::testing::WithParamInterface<DeviceCase> {};

// Caps stay at 3, which raises no warning, so the device bits alone decide. In the cases, 0x10
// wins in 0x1E and 0x110, 0x02 beats 0x04 in 0x06, 0x08 beats 0x04 in 0x0C, and 0x04 beats 0x01 in
// 0x05. Bits outside these, such as 0x20 or 0x100 alone, ask for kind 0.
TEST_P(DeviceTypeTest, TheFirstKindFoundInTheFixedOrderIsAskedFor) {
    platform::soundtest::injectDetection(detected(GetParam().deviceBits, 3));
    OpenSound();
    const platform::IdealRecord& ideal = platform::soundtest::lastIdeal();
    EXPECT_EQ(ideal.DeviceType, GetParam().deviceType);
    EXPECT_EQ(ideal.DigitalType, 2u);
    EXPECT_EQ(ideal.MaxEffects, 8);
    EXPECT_TRUE(platform::soundtest::isOpen());
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Bits, DeviceTypeTest,
    ::testing::Values(DeviceCase{0x1E, 0x10}, DeviceCase{0x06, 0x02}, DeviceCase{0x05, 0x04},
                      DeviceCase{0x01, 0x01}, DeviceCase{0x0C, 0x08}, DeviceCase{0x20, 0},
                      DeviceCase{0x00, 0}, DeviceCase{0x110, 0x10}, DeviceCase{0x100, 0}),
    [](const auto& i) { return vdtest::caseName("bits", std::hex, i.param.deviceBits); });

struct CapsCase {
    uint32_t caps;
    const char* warning;  // null: none
};

class DigitalCapsTest : public SoundTest, public ::testing::WithParamInterface<CapsCase> {};

// Caps 0 gets the first warning, 1 and 5 the second, and 2 and 3 none. A warning turns all three
// switches off, yet dws_Init still runs and the toolkit still opens.
TEST_P(DigitalCapsTest, WarnsWhenPlaybackFallsShortAndOpensTheToolkitAnyway) {
    // Starting from off means a -1 afterwards can only have been set by the opening.
    SoundEnabled = MusicEnabled = SoundAvailable = 0;  // OpenSound switches them on first
    platform::soundtest::injectDetection(detected(0x01, GetParam().caps));
    OpenSound();
    int16_t expected = GetParam().warning ? 0 : -1;
    EXPECT_EQ(SoundEnabled, expected);
    EXPECT_EQ(MusicEnabled, expected);
    EXPECT_EQ(SoundAvailable, expected);
    if (GetParam().warning) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].prompt.toStdString(), GetParam().warning);
        EXPECT_EQ(boxes[0].style, platform::vbOKOnly | platform::vbExclamation);
        EXPECT_EQ(boxes[0].title, "Sound Toolkit Error");
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_NE(std::find(calls.begin(), calls.end(), "dws_Init"), calls.end());
    EXPECT_TRUE(platform::soundtest::isOpen());
}

INSTANTIATE_TEST_SUITE_P(Caps, DigitalCapsTest,
                         ::testing::Values(CapsCase{0, kNoPlayback}, CapsCase{1, kNo8BitStereo},
                                           CapsCase{2, nullptr}, CapsCase{3, nullptr},
                                           CapsCase{5, kNo8BitStereo}),
                         [](const auto& i) { return vdtest::caseName("caps", i.param.caps); });

TEST_F(SoundTest, TheFirstWarningBreaksItsLineAtTheCarriageReturn) {
    EXPECT_EQ(platform::displayText(QString::fromLatin1(kNoPlayback)),
              "Your computer does not support sound playback.\n Music and sounds will be "
              "disabled.");
}

// The injected detection fails with error 4. Its box carries the game's title and comes before the
// playback warning, dws_Init still runs, and the empty record makes the opening ask for kind 0.
TEST_F(SoundTest, AFailedDetectionShowsItsErrorThenTheFirstWarningAndStillOpens) {
    platform::soundtest::injectDetection(Detection{0, {}, 4});
    OpenSound();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].prompt, "Error 'Internal Error' occurred!");
    EXPECT_EQ(boxes[0].title, "Vindrel");
    EXPECT_EQ(boxes[1].prompt.toStdString(), kNoPlayback);
    EXPECT_EQ(SoundAvailable, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"dws_DetectHardWare", "dws_Init"}));
    EXPECT_EQ(platform::soundtest::lastIdeal().DeviceType, 0u);
}

// The switches stay at -1 because the failure here comes from init, not from a capability warning.
TEST_F(SoundTest, AFailedInitShowsOnlyItsErrorAndLeavesTheSwitchesOn) {
    platform::soundtest::injectDetection(detected(0x10, 3));
    platform::soundtest::injectInitFailure(6);
    OpenSound();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Error 'Resource In Use' occurred!");
    EXPECT_EQ(SoundEnabled, -1);
    EXPECT_EQ(MusicEnabled, -1);
    EXPECT_EQ(SoundAvailable, -1);
    EXPECT_FALSE(platform::soundtest::isOpen());
}

// With nothing injected, the real detection runs against the test run's own audio device and must
// find playback there.
TEST_F(SoundTest, TheRealDetectionOfTheTestDeviceFindsPlayback) {
    OpenSound();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(SoundAvailable, -1);
    EXPECT_EQ(platform::soundtest::lastIdeal().DeviceType, platform::dws_DEVICE_SOFTWARE);
}

// Slot 4 plays on a count of 0, so something is still playing at close. The trace is swapped after
// the list is cleared, so only the closing calls are recorded. When dws_Kill is traced, the hook
// checks that the count is 0 and every slot's Data is null, which proves the slots are freed
// between dws_MClear and dws_Kill.
TEST_F(SoundTest, CloseStopsEverythingThenFreesEverySlotThenCloses) {
    platform::soundtest::injectDetection(detected(0x01, 3));
    OpenSound();
    std::string p = writeFile("fx.wav", soundfixture::toneWav(20));
    for (int n = 1; n <= 9; ++n) SoundIds[n] = dwsLoadWave(p);
    ASSERT_EQ(WavesLoaded, 9);
    PlayEffect(SoundIds[4], 0);
    calls.clear();
    bool freedBeforeKill = false;
    platform::soundtest::setTrace([&](std::string_view r) {
        calls.emplace_back(r);
        if (r == "dws_Kill")
            freedBeforeKill = WavesLoaded == 0 &&
                              std::all_of(WaveTable.begin(), WaveTable.end(),
                                          [](const WaveEntry& e) { return e.Data == nullptr; });
    });
    CloseSound();
    EXPECT_EQ(calls, (std::vector<std::string>{"dws_DClear", "dws_MClear", "dws_Kill"}));
    EXPECT_TRUE(freedBeforeKill);
    EXPECT_EQ(WavesLoaded, 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(platform::soundtest::isOpen());
}

// Closing frees by the WavesLoaded count, not by scanning the table, so with the count forced to
// 0, slot 0 keeps its buffer until TearDown.
TEST_F(SoundTest, CloseFreesNothingWhenNoWaveIsCounted) {
    OpenSound();
    ASSERT_EQ(dwsLoadWave(writeFile("fx.wav", soundfixture::toneWav(20))), 0);
    WavesLoaded = 0;
    CloseSound();
    EXPECT_NE(WaveTable[0].Data, nullptr);
}

TEST_F(SoundTest, AFailedCloseShowsTheToolkitError) {
    CloseSound();  // never opened
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Error 'Not Initialized' occurred!");
}

}  // namespace

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Reads the old value before overwriting it so the destructor can put it back. name_ keeps the
    // caller's pointer, so the name must outlive the object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

// A driver name SDL cannot find makes the detection report no playback. The final count of one box
// shows that loading, playing and a song on the open but deviceless toolkit add none.
TEST_F(SoundTest, WithNoAudioDeviceTheFirstWarningShowsAndTheGameGoesOnSilent) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    OpenSound();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt.toStdString(), kNoPlayback);
    EXPECT_EQ(SoundAvailable, 0);
    EXPECT_EQ(platform::soundtest::lastIdeal().DeviceType, 0u);
    // The toolkit opens without a device: loads, plays and songs raise no boxes.
    ASSERT_TRUE(platform::soundtest::isOpen());
    ASSERT_EQ(dwsLoadWave(writeFile("fx.wav", soundfixture::toneWav(20))), 0);
    EXPECT_EQ(PlayEffect(0), -1);
    PlaySong(platform::joinPath(VD_GAME_DIR, "\\you_won.mid"), 0);
    CloseSound();
    EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
