#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/snd_play_sound.h"
#include "support/peak_memory.h"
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

// ---- Damaged and hostile wave files ------------------------------------------

namespace {

void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A PCM wave file of `frames` frames; the data chunk may claim another length.
std::vector<uint8_t> pcmWave(int rate, int channels, int bits, size_t frames,
                             std::optional<uint32_t> claimedData = std::nullopt) {
    const size_t dataBytes = frames * static_cast<size_t>(channels * bits / 8);
    std::vector<uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, static_cast<uint32_t>(36 + dataBytes));
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);
    put16(b, static_cast<uint16_t>(channels));
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
    put16(b, static_cast<uint16_t>(channels * bits / 8));
    put16(b, static_cast<uint16_t>(bits));
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, claimedData.value_or(static_cast<uint32_t>(dataBytes)));
    for (size_t i = 0; i < dataBytes; ++i) b.push_back(static_cast<uint8_t>(128 + i % 50));
    return b;
}

std::string writeWave(const QTemporaryDir& dir, const char* name, const std::vector<uint8_t>& b) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<qint64>(b.size()));
    return path.toStdString();
}

// How many bytes SDL's conversion of this format to the playing one needs
// for each source byte.
int growth(SDL_AudioFormat format, int channels, int rate) {
    SDL_AudioCVT cvt;
    EXPECT_GE(SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                sp::kChannels, sp::kRate),
              0);
    return cvt.len_mult;
}

}  // namespace

// 6,200 samples at a very low rate would grow into gigabytes in the playing
// format: such a sound is refused at once, in the memory of its own bytes,
// and the call plays the short default sound instead.
class LowRateWave : public ::testing::TestWithParam<int> {};

TEST_P(LowRateWave, IsRefusedInBoundedMemoryAndTheDefaultPlays) {
    QTemporaryDir dir;
    const std::string path = writeWave(dir, "ROLLOVER.WAV", pcmWave(GetParam(), 1, 8, 6200));
    testsupport::PeakMemory peak;
    EXPECT_TRUE(sp::loadWave(path).empty());
    if (peak.available()) {
        EXPECT_LT(peak.growthMiB(), 16.0);
    }
    ASSERT_TRUE(platform::sndPlaySoundA(path.c_str(), platform::SND_ASYNC));
    EXPECT_LE(sp::queuedBytes(), sp::defaultSound().size() * sizeof(int16_t));
    sp::close();
}

INSTANTIATE_TEST_SUITE_P(Hertz, LowRateWave, ::testing::Values(1, 2, 10, 100));

// The limits' edges: the largest file and the largest conversion are played,
// one frame more is refused.
TEST(SoundPlayer, LargestFileAndLargestConversionPlayOneFrameMoreIsRefused) {
    QTemporaryDir dir;
    // At the playing format nothing grows: the file's own size is the limit.
    const size_t fileFrames = (sp::kMostFileBytes - 44) / 4;
    ASSERT_EQ(44 + fileFrames * 4, sp::kMostFileBytes);
    EXPECT_EQ(sp::loadWave(writeWave(dir, "a.wav", pcmWave(sp::kRate, 2, 16, fileFrames))).size(),
              fileFrames * 2);
    EXPECT_TRUE(
        sp::loadWave(writeWave(dir, "b.wav", pcmWave(sp::kRate, 2, 16, fileFrames + 1))).empty());

    // 8-bit mono at 1000 Hz grows many times over.
    const size_t most = sp::kMostConvertBytes / static_cast<size_t>(growth(AUDIO_U8, 1, 1000));
    const auto largest = sp::loadWave(writeWave(dir, "c.wav", pcmWave(1000, 1, 8, most)));
    EXPECT_NEAR(static_cast<double>(largest.size()), most * 44.1 * 2, 400.0);
    EXPECT_TRUE(sp::loadWave(writeWave(dir, "d.wav", pcmWave(1000, 1, 8, most + 1))).empty());
}

// A conversion that needs exactly the limit is played: 8-bit mono at 22050 Hz
// grows by a power of two, so a sound lands on the limit to the byte.
TEST(SoundPlayer, AConversionOfExactlyTheLimitPlays) {
    QTemporaryDir dir;
    const auto grows = static_cast<size_t>(growth(AUDIO_U8, 1, 22050));
    const size_t frames = sp::kMostConvertBytes / grows;
    ASSERT_EQ(frames * grows, sp::kMostConvertBytes);
    const auto onTheLimit = sp::loadWave(writeWave(dir, "e.wav", pcmWave(22050, 1, 8, frames)));
    EXPECT_NEAR(static_cast<double>(onTheLimit.size()), frames * 2.0 * 2, 400.0);
    EXPECT_TRUE(sp::loadWave(writeWave(dir, "f.wav", pcmWave(22050, 1, 8, frames + 1))).empty());
}

// A data chunk that claims more bytes than the file holds (4 GB here) yields
// the samples that are there, and nothing is ever allocated for the rest;
// also in a file that starts at "WAVE", without its RIFF header.
// A chunk of odd length is followed by a pad byte, which the walk over the
// chunks steps over to find the data chunk.
struct LongChunkCase {
    const char* name;
    bool riff;        // the file starts with its RIFF header
    int chunkBefore;  // a chunk of this length before the data (0: none)
};

void PrintTo(const LongChunkCase& c, std::ostream* os) {
    *os << c.name;
}

class LongChunk : public ::testing::TestWithParam<LongChunkCase> {};

TEST_P(LongChunk, CostsNoMoreThanTheSamplesTheFileHolds) {
    static size_t largest = 0;
    largest = 0;
    std::vector<uint8_t> wave = pcmWave(22050, 1, 16, 6200, 0xFFFFFF00u);
    const size_t samplesHeld = 6200 * 2;
    if (const int length = GetParam().chunkBefore) {
        // Before the data chunk: "LIST", its length, its bytes and the pad.
        std::vector<uint8_t> list{'L', 'I', 'S', 'T'};
        put32(list, static_cast<uint32_t>(length));
        for (int i = 0; i < length; ++i) list.push_back('a');
        if (length & 1) list.push_back(0);
        wave.insert(wave.begin() + 36, list.begin(), list.end());
        const auto riff = static_cast<uint32_t>(wave.size() - 8);
        for (int i = 0; i < 4; ++i) wave[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    }
    if (!GetParam().riff) wave.erase(wave.begin(), wave.begin() + 8);
    SDL_malloc_func oldMalloc;
    SDL_calloc_func oldCalloc;
    SDL_realloc_func oldRealloc;
    SDL_free_func oldFree;
    SDL_GetMemoryFunctions(&oldMalloc, &oldCalloc, &oldRealloc, &oldFree);
    SDL_SetMemoryFunctions(
        [](size_t n) {
            largest = std::max(largest, n);
            return std::malloc(n);
        },
        [](size_t n, size_t size) {
            largest = std::max(largest, n * size);
            return std::calloc(n, size);
        },
        [](void* p, size_t n) {
            largest = std::max(largest, n);
            return std::realloc(p, n);
        },
        std::free);
    const auto samples = sp::decodeWave(wave);
    const size_t seen = largest;
    SDL_SetMemoryFunctions(oldMalloc, oldCalloc, oldRealloc, oldFree);
    EXPECT_LE(seen, samplesHeld);
    // 6200 frames at half the playing rate, in two channels.
    EXPECT_NEAR(static_cast<double>(samples.size()), 6200.0 * 2 * 2, 40.0);
}

INSTANTIATE_TEST_SUITE_P(Headers, LongChunk,
                         ::testing::Values(LongChunkCase{"Riff", true, 0},
                                           LongChunkCase{"WaveOnly", false, 0},
                                           LongChunkCase{"RiffOddChunk", true, 3},
                                           LongChunkCase{"WaveOnlyOddChunk", false, 1},
                                           LongChunkCase{"RiffEvenChunk", true, 4}),
                         [](const ::testing::TestParamInfo<LongChunkCase>& info) {
                             return std::string(info.param.name);
                         });

// A pipe named like a sound, with nobody writing to it, is no sound: it is
// refused at once and the default plays, instead of the launcher waiting for
// a writer. The reader runs on a thread of its own; were it to open the pipe
// and wait, a writer could open the pipe without waiting and let it go.
TEST(SoundPlayer, APipeNamedLikeASoundIsRefusedWithoutWaitingForAWriter) {
    QTemporaryDir dir;
    const std::string pipe = dir.filePath("ROLLOVER.WAV").toStdString();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::atomic<bool> done{false};
    std::vector<int16_t> samples{1};
    std::thread reader([&] {
        samples = sp::loadWave(pipe);
        done = true;
    });
    bool waitedForAWriter = false;
    while (!done) {
        const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            waitedForAWriter = true;
            close(fd);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    reader.join();
    EXPECT_FALSE(waitedForAWriter) << "the player opened the pipe and waited for a writer";
    EXPECT_TRUE(samples.empty());
}

// Sounds of an odd number of bytes (8-bit samples, an odd number of frames
// and of channels) convert in a buffer of their converted size; the
// sanitiser build sees a byte written past it.
struct OddSound {
    int rate, channels;
    size_t frames;
};

class OddLengthWave : public ::testing::TestWithParam<OddSound> {};

TEST_P(OddLengthWave, ConvertsWhole) {
    const OddSound& c = GetParam();
    const auto samples = sp::decodeWave(pcmWave(c.rate, c.channels, 8, c.frames));
    const double expected = static_cast<double>(c.frames) * sp::kRate / c.rate * sp::kChannels;
    EXPECT_NEAR(static_cast<double>(samples.size()), expected, 8.0 * sp::kRate / c.rate + 8.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, OddLengthWave,
                         ::testing::Values(OddSound{44100, 1, 1}, OddSound{44100, 1, 4411},
                                           OddSound{22050, 1, 2205}, OddSound{11025, 3, 1103},
                                           OddSound{48000, 1, 4801}, OddSound{8000, 5, 799}),
                         [](const ::testing::TestParamInfo<OddSound>& info) {
                             const OddSound& c = info.param;
                             return std::to_string(c.rate) + "Hz" + std::to_string(c.channels) +
                                    "Channels" + std::to_string(c.frames) + "Frames";
                         });

// Many channels and very high rates shrink: they play.
TEST(SoundPlayer, EightChannelsAtFourMegahertzArePlayed) {
    const auto samples = sp::decodeWave(pcmWave(4000000, 8, 16, 40000));
    EXPECT_NEAR(static_cast<double>(samples.size()), 40000.0 * 44100 / 4000000 * 2, 8.0);
}
