#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include "platform/snd_play_sound.h"
#include "tools/launchersfx/launcher_sounds.h"

namespace sp = platform::soundplayer;

namespace {

// A wave file of one constant value, so its samples can be found again in
// what the device played.
std::string constantWave(const QTemporaryDir& dir, const char* name, int16_t value, int rate,
                         int ms) {
    launchersfx::Wave w;
    w.rate = rate;
    w.samples.assign(static_cast<size_t>(rate * ms / 1000), value);
    const std::vector<uint8_t> bytes = launchersfx::encodeWav(w);
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path.toStdString();
}

// Runs the player on another SDL audio driver, then back on the dummy one.
struct Driver {
    explicit Driver(const char* name, const char* file = nullptr) {
        sp::close();
        setenv("SDL_AUDIODRIVER", name, 1);
        if (file) setenv("SDL_DISKAUDIOFILE", file, 1);
    }
    ~Driver() {
        sp::close();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

}  // namespace

TEST(SoundPlayer, ConvertsAWaveToTheDeviceFormat) {
    QTemporaryDir dir;
    const auto samples = sp::loadWave(constantWave(dir, "a.wav", 1000, 22050, 100));
    // 100 ms at 44100 Hz, two channels; resampling may add or drop a frame.
    EXPECT_NEAR(static_cast<double>(samples.size()), 8820.0, 40.0);
    EXPECT_NEAR(samples[samples.size() / 2], 1000, 8);
}

TEST(SoundPlayer, MissingOrUnreadableFilesGiveNothingToPlay) {
    QTemporaryDir dir;
    EXPECT_TRUE(sp::loadWave(dir.filePath("none.wav").toStdString()).empty());
    QFile junk(dir.filePath("junk.wav"));
    junk.open(QIODevice::WriteOnly);
    junk.write("RIFF....WAVEjunk and more junk");
    junk.close();
    EXPECT_TRUE(sp::loadWave(junk.fileName().toStdString()).empty());
    // The default sound is short and audible.
    const auto& chime = sp::defaultSound();
    EXPECT_GT(chime.size(), 4410u);
    EXPECT_LT(chime.size(), 44100u);
    EXPECT_GT(*std::max_element(chime.begin(), chime.end()), 3000);
}

TEST(SoundPlayer, ANewSoundCutsTheOldOneAndAMissingFilePlaysTheDefault) {
    QTemporaryDir dir;
    const std::string capture = dir.filePath("out.raw").toStdString();
    const std::string longWave = constantWave(dir, "long.wav", 8000, 44100, 1000);
    const std::string shortWave = constantWave(dir, "short.wav", -8000, 44100, 100);
    {
        Driver disk("disk", capture.c_str());
        // The launcher's paths are written the Windows way.
        const std::string winLong = dir.path().toStdString() + "\\long.wav";
        ASSERT_TRUE(platform::sndPlaySoundA(winLong.c_str(), platform::SND_ASYNC));
        QThread::msleep(150);
        ASSERT_TRUE(platform::sndPlaySoundA(shortWave.c_str(), platform::SND_ASYNC));
        EXPECT_LE(sp::queuedBytes(), 100u * 44100 * 2 * 2 / 1000);
        QThread::msleep(300);
        ASSERT_TRUE(platform::sndPlaySoundA((dir.path() + "/none.wav").toStdString().c_str(),
                                            platform::SND_ASYNC));
        QThread::msleep(300);
    }
    QFile f(QString::fromStdString(capture));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    const auto* s = reinterpret_cast<const int16_t*>(raw.constData());
    const size_t n = static_cast<size_t>(raw.size()) / 2;
    size_t longCount = 0, shortCount = 0, firstShort = n, lastLong = 0, otherAfterShort = 0;
    for (size_t i = 0; i < n; ++i) {
        if (s[i] == 8000) {
            ++longCount;
            lastLong = i;
        } else if (s[i] == -8000) {
            ++shortCount;
            firstShort = std::min(firstShort, i);
        } else if (s[i] != 0 && firstShort < i) {
            ++otherAfterShort;
        }
    }
    EXPECT_GT(longCount, 0u);
    EXPECT_LT(longCount, 44100u * 2 / 2);  // well short of the whole second
    EXPECT_LT(lastLong, firstShort);       // nothing of the old sound after the new one
    EXPECT_NEAR(static_cast<double>(shortCount), 8820.0, 10.0);  // the new one whole
    EXPECT_GT(otherAfterShort, 1000u);                           // then the default chime
}

TEST(SoundPlayer, WithoutADeviceNothingIsHeardAndNothingFails) {
    Driver none("no-such-driver");
    EXPECT_FALSE(platform::sndPlaySoundA("/nowhere\\ROLLOVER.WAV", platform::SND_ASYNC));
    EXPECT_FALSE(platform::sndPlaySoundA("/nowhere\\BUTCLICK.WAV", platform::SND_ASYNC));
    EXPECT_EQ(sp::queuedBytes(), 0u);
}
