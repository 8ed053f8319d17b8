// The toolkit on the real mixer: SDL's disk driver writes what is heard into
// a file (signed 16-bit stereo at 44100 Hz, in real time), and these tests
// read it back.
#include <QDir>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "sound_fixture.h"

using namespace vindrel;
using soundfixture::put16;
using soundfixture::put32;

namespace {

constexpr int kRate = 44100;
// Samples already queued for the device when a call stops a sound.
constexpr size_t kLatencyFrames = 4096;

std::string capturePath() {
    return QDir::temp()
        .filePath(QStringLiteral("vd_sound_capture_%1.raw").arg(getpid()))
        .toStdString();
}

// Every test of this program hears through the disk driver.
class DiskDriverEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capturePath().c_str(), 1);
    }
    void TearDown() override { std::remove(capturePath().c_str()); }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DiskDriverEnvironment);

void waitMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The captured stereo frames, left and right folded into the louder of the two.
std::vector<int> captured() {
    std::ifstream in(capturePath(), std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int> frames;
    for (size_t i = 0; i + 4 <= raw.size(); i += 4) {
        auto l = static_cast<int16_t>(static_cast<uint8_t>(raw[i]) | (raw[i + 1] << 8));
        auto r = static_cast<int16_t>(static_cast<uint8_t>(raw[i + 2]) | (raw[i + 3] << 8));
        frames.push_back(std::max(std::abs(int(l)), std::abs(int(r))));
    }
    return frames;
}

size_t capturedFrames() {
    return captured().size();
}

int peak(size_t from, size_t to = SIZE_MAX) {
    std::vector<int> f = captured();
    int p = 0;
    for (size_t i = from; i < std::min(to, f.size()); ++i) p = std::max(p, f[i]);
    return p;
}

// Peak of the last `ms` milliseconds captured.
int recentPeak(int ms) {
    size_t n = capturedFrames();
    size_t span = static_cast<size_t>(kRate) * ms / 1000;
    return peak(n > span ? n - span : 0);
}

// A small Standard MIDI File: an organ chord held for four seconds.
std::vector<uint8_t> organChord() {
    std::vector<uint8_t> track = {0x00, 0xC0, 19};
    for (uint8_t note : {60, 64, 67}) {
        for (uint8_t b : {uint8_t{0x00}, uint8_t{0x90}, note, uint8_t{110}}) track.push_back(b);
    }
    // 4 s at 120 beats a minute and 96 ticks a beat: 768 ticks (0x86 0x00).
    for (uint8_t b : {0x86, 0x00, 0x80, 60, 0x40, 0x00, 0x80, 64, 0x40, 0x00, 0x80, 67, 0x40})
        track.push_back(static_cast<uint8_t>(b));
    for (uint8_t b : {0x00, 0xFF, 0x2F, 0x00}) track.push_back(b);
    std::vector<uint8_t> smf = {'M', 'T', 'h', 'd', 0,  0,   0,   6,   0,
                                0,   0,   1,   0,   96, 'M', 'T', 'r', 'k'};
    std::vector<uint8_t> len;
    put32(len, static_cast<uint32_t>(track.size()));
    smf.insert(smf.end(), {len[3], len[2], len[1], len[0]});
    smf.insert(smf.end(), track.begin(), track.end());
    return smf;
}

class MixerTest : public soundfixture::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        OpenSound();
        ASSERT_TRUE(boxes.empty());
        ASSERT_EQ(platform::soundtest::lastIdeal().DeviceType, platform::dws_DEVICE_SOFTWARE);
        ASSERT_TRUE(platform::soundtest::isOpen());
    }
    void TearDown() override {
        CloseSound();
        SoundTest::TearDown();
    }
    int16_t loadTone(const std::string& name, int ms) {
        return dwsLoadWave(writeFile(name, soundfixture::toneWav(ms)));
    }
};

TEST_F(MixerTest, AnEffectPlayedOnceIsHeardAndThenEnds) {
    int16_t slot = loadTone("fx.wav", 200);
    ASSERT_EQ(slot, 0);
    waitMs(50);
    EXPECT_EQ(recentPeak(40), 0);
    size_t start = capturedFrames();
    ASSERT_EQ(PlayEffect(slot), -1);
    waitMs(600);
    EXPECT_GT(peak(start), 8000);
    EXPECT_EQ(recentPeak(150), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MixerTest, ACountZeroPlayRepeatsUntilItsSoundNumberIsDiscarded) {
    int16_t slot = loadTone("fx.wav", 60);
    ASSERT_EQ(PlayEffect(slot, 0), -1);
    waitMs(500);
    EXPECT_GT(recentPeak(150), 8000);  // long after one play of 60 ms would have ended
    dws_DDiscard(SoundNumOf(slot));
    size_t stop = capturedFrames();
    waitMs(400);
    ASSERT_GT(capturedFrames(), stop + kLatencyFrames + kRate / 10);
    EXPECT_EQ(peak(stop + kLatencyFrames), 0);
}

TEST_F(MixerTest, DiscardStopsOnlyItsOwnPlayAndClearStopsEveryEffect) {
    int16_t a = loadTone("a.wav", 60);
    int16_t b = loadTone("b.wav", 90);
    ASSERT_EQ(PlayEffect(a, 0), -1);
    ASSERT_EQ(PlayEffect(b, 0), -1);
    ASSERT_NE(SoundNumOf(a), SoundNumOf(b));
    waitMs(200);
    dws_DDiscard(SoundNumOf(a));
    size_t mark = capturedFrames();
    waitMs(400);
    EXPECT_GT(peak(mark + kLatencyFrames), 8000);
    dws_DClear();
    size_t stop = capturedFrames();
    waitMs(400);
    ASSERT_GT(capturedFrames(), stop + kLatencyFrames + kRate / 10);
    EXPECT_EQ(peak(stop + kLatencyFrames), 0);
}

TEST_F(MixerTest, ASongIsHeardAlongsideEffectsAndMClearSilencesIt) {
    std::string song = writeFile("chord.mid", organChord());
    PlaySong(song, 0);
    ASSERT_TRUE(boxes.empty());
    // Reading the soundfont takes a moment before the first note.
    for (int i = 0; i < 30 && recentPeak(50) < 500; ++i) waitMs(100);
    EXPECT_GT(recentPeak(50), 500);

    int16_t fx = loadTone("fx.wav", 60);
    ASSERT_EQ(PlayEffect(fx, 0), -1);
    waitMs(100);
    dws_MClear();
    waitMs(300);
    EXPECT_GT(recentPeak(100), 8000);  // the effect plays on without the song
    dws_DClear();
    size_t stop = capturedFrames();
    waitMs(400);
    ASSERT_GT(capturedFrames(), stop + kLatencyFrames + kRate / 10);
    EXPECT_EQ(peak(stop + kLatencyFrames), 0);
    EXPECT_FALSE(platform::soundtest::songPlaying());
}

TEST_F(MixerTest, AWaveFileFromTheSystemLoadsAndPlays) {
    // Made by others: 16-bit mono at 48000 Hz.
    const std::string path = "/usr/share/sounds/alsa/Front_Center.wav";
    ASSERT_TRUE(platform::fileExists(path)) << "alsa-utils is missing (scripts/setup.sh)";
    int16_t slot = dwsLoadWave(path);
    ASSERT_EQ(slot, 0);
    EXPECT_TRUE(boxes.empty());
    size_t start = capturedFrames();
    ASSERT_EQ(PlayEffect(slot), -1);
    waitMs(700);
    EXPECT_GT(peak(start), 2000);
}

}  // namespace
