/*
 * Tests the launcher's generated sounds: the WAV encoder's exact output for a two-sample wave, and
 * for each shipped sound its rate, length, loudness, quiet ends and repeatability. A second check
 * reads the built file from the disc folder, compares it with a fresh encoding and loads it
 * through the player.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "platform/snd_play_sound.h"
#include "tools/launchersfx/launcher_sounds.h"

using launchersfx::Wave;

TEST(LauncherSounds, WaveFilesAreSixteenBitMonoPcm) {
    Wave w;
    w.rate = 22050;
    w.samples = {1, -2};
    const std::vector<uint8_t> expected = {
        'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W',  'A',  'V', 'E', 'f',  'm',  't',  ' ',
        16,  0,   0,   0,   1,   0,   1,   0,   0x22, 0x56, 0,   0,   0x44, 0xAC, 0,    0,
        2,   0,   16,  0,   'd', 'a', 't', 'a', 4,    0,    0,   0,   1,    0,    0xFE, 0xFF};
    // The comparison is byte for byte, so any change to header layout, byte order or sample order
    // fails.
    EXPECT_EQ(launchersfx::encodeWav(w), expected);
}

struct SoundCase {
    const char* file;
    Wave (*make)();
    // The exact number of samples the generator must produce.
    size_t samples;
};

class EachSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(EachSound, IsShortAudibleUnclippedAndTheSameEveryTime) {
    const SoundCase& c = GetParam();
    const Wave w = c.make();
    EXPECT_EQ(w.rate, 22050);
    EXPECT_EQ(w.samples.size(), c.samples);
    int peak = 0;
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000);
    // A peak below 32767 means no sample reached the int16 maximum, so the sound is not clipped.
    EXPECT_LT(peak, 32767);
    // It starts and ends near silence, so it does not pop.
    EXPECT_LT(std::abs(w.samples.front()), 500);
    EXPECT_LT(std::abs(w.samples.back()), 500);
    EXPECT_EQ(c.make().samples, w.samples);
}

TEST_P(EachSound, TheBuiltFileBesideTheLauncherIsThisSoundAndPlays) {
    const SoundCase& c = GetParam();
    // VD_DISC_DIR is a compile-time definition naming the folder the built files are written to.
    const QString path = QStringLiteral(VD_DISC_DIR "/") + QString::fromLatin1(c.file);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.file;
    const QByteArray bytes = f.readAll();
    const std::vector<uint8_t> expected = launchersfx::encodeWav(c.make());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
    // loadWave gives an empty result for files it cannot use, so a non-empty result means the
    // player accepts the file.
    EXPECT_FALSE(platform::soundplayer::loadWave(path.toStdString()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, EachSound,
    ::testing::Values(SoundCase{"ROLLOVER.WAV", launchersfx::rolloverSound, 1984},
                      SoundCase{"BUTCLICK.WAV", launchersfx::clickSound, 1323}),
    [](const auto& info) { return info.param.file[0] == 'R' ? "Rollover" : "Click"; });
