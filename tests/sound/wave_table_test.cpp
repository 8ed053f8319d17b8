// The wave table: slots, counts, which files are converted, failed loads and
// the plays of a slot.
#include <cstring>

#include "sound_fixture.h"
#include "support/case_name.h"
#include "support/pipe_writer.h"

using namespace vindrel;
using soundfixture::SoundTest;

namespace {

class WaveTableTest : public SoundTest {
protected:
    // Writes the fixture's toneWav(20) bytes under the given name in the test's folder and returns
    // the path, so each call makes a valid WAV file.
    std::string wav(const std::string& name = "tone.wav") {
        return writeFile(name, soundfixture::toneWav(20));
    }
};

TEST_F(WaveTableTest, FirstLoadTakesSlotZeroThenTheTableGrowsByOne) {
    std::string a = wav("a.wav"), b = wav("b.wav");
    // The table already holds one empty slot before any load, as the missing-file test shows. So
    // the first load fills slot 0, and only the second grows the table.
    EXPECT_EQ(dwsLoadWave(a), 0);
    EXPECT_EQ(WaveTable.size(), 1u);
    EXPECT_EQ(dwsLoadWave(b), 1);
    ASSERT_EQ(WaveTable.size(), 2u);
    EXPECT_EQ(WavesLoaded, 2);
    EXPECT_EQ(WaveTable[1].FileName, b);
    EXPECT_NE(WaveTable[1].Data, nullptr);
    // The name holds ".wav", so the slot keeps the converted image, at the converter's 44100 Hz.
    EXPECT_EQ(WaveTable[1].Rate, 44100);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WaveTableTest, AFreedSlotIsTheFirstOneReused) {
    std::string p = wav();
    for (int i = 0; i < 9; ++i) ASSERT_EQ(dwsLoadWave(p), i);
    // Unloading a loaded slot returns -1 and empties it while the table keeps nine entries. The
    // following load takes that hole, slot 3, instead of appending a tenth.
    EXPECT_EQ(dwsUnloadLoadWave(3), -1);
    EXPECT_EQ(WavesLoaded, 8);
    EXPECT_EQ(WaveTable[3].Data, nullptr);
    EXPECT_EQ(WaveTable[3].FileName, "");
    EXPECT_EQ(dwsLoadWave(p), 3);
    EXPECT_EQ(WaveTable.size(), 9u);
    EXPECT_EQ(WavesLoaded, 9);
}

TEST_F(WaveTableTest, UnloadFreesEachSlotOnceAndIgnoresSlotsOutsideTheTable) {
    std::string p = wav();
    for (int i = 0; i < 9; ++i) ASSERT_EQ(dwsLoadWave(p), i);
    // One past the last slot, while every slot still holds an image.
    EXPECT_EQ(dwsUnloadLoadWave(9), 0);
    EXPECT_EQ(PlayEffect(9), 0);
    EXPECT_EQ(SoundNumOf(9), 0);
    EXPECT_EQ(WavesLoaded, 9);
    // Each occupied slot unloads once with -1. The second round shows that an emptied slot,
    // negative indices and indices past the end all give 0, without touching the count or
    // shrinking the table.
    for (int16_t s = 0; s < 9; ++s) EXPECT_EQ(dwsUnloadLoadWave(s), -1) << s;
    EXPECT_EQ(WavesLoaded, 0);
    for (int16_t s : {3, -1, 9, 100, -32768}) EXPECT_EQ(dwsUnloadLoadWave(s), 0) << s;
    EXPECT_EQ(WavesLoaded, 0);
    EXPECT_EQ(WaveTable.size(), 9u);
}

struct NameCase {
    const char* name;
    bool converted;
};

class WaveNameTest : public WaveTableTest, public ::testing::WithParamInterface<NameCase> {};

// Only the name decides: the same WAV bytes are converted or kept as read.
TEST_P(WaveNameTest, NameHoldingDotWavInAnyCaseIsConverted) {
    std::vector<uint8_t> bytes = soundfixture::toneWav(20);
    std::string path = writeFile(GetParam().name, bytes);
    int16_t slot = dwsLoadWave(path);
    ASSERT_GE(slot, 0);
    const uint8_t* data = WaveTable[slot].Data;
    // A converted image starts with the "DWD" 0x1A signature, and its block is exactly the size
    // the converter reports for these bytes; otherwise the block holds the file as read.
    if (GetParam().converted) {
        EXPECT_EQ(std::memcmp(data, "DWD\x1a", 4), 0);
        uint32_t length = static_cast<uint32_t>(bytes.size());
        ASSERT_TRUE(platform::dws_WAV2DWD(bytes.data(), length, nullptr));
        EXPECT_EQ(platform::GlobalSize(data), length);
    } else {
        ASSERT_EQ(platform::GlobalSize(data), bytes.size());
        EXPECT_EQ(std::memcmp(data, bytes.data(), bytes.size()), 0);
    }
}

// The match is a case-insensitive ".wav" anywhere in the path, so "fx.wave.data" and
// "folder.Wav/fx" (where it sits in a folder name) are converted. "fxwav" lacks the dot and
// "fx.wa" the last letter.
INSTANTIATE_TEST_SUITE_P(Names, WaveNameTest,
                         ::testing::Values(NameCase{"fx.wav", true}, NameCase{"FX.WAV", true},
                                           NameCase{"fx.WaV", true}, NameCase{"fx.wave.data", true},
                                           NameCase{"folder.Wav/fx", true},
                                           NameCase{"fx.dwd", false}, NameCase{"fxwav", false},
                                           NameCase{"fx.wa", false}),
                         [](const auto& i) { return vdtest::caseName(i.param.name, i.index); });

TEST_F(WaveTableTest, AFileThatCannotBeReadUsesNoSlotAndShowsNothing) {
    // A path that cannot be read returns kNoSlot with no box and leaves the single empty slot
    // untouched.
    EXPECT_EQ(dwsLoadWave(dir.filePath("missing.wav").toStdString()), kNoSlot);
    EXPECT_EQ(WavesLoaded, 0);
    EXPECT_EQ(WaveTable.size(), 1u);
    EXPECT_EQ(WaveTable[0].Data, nullptr);
    EXPECT_TRUE(boxes.empty());
}

// A pipe named like an effect is treated as a missing effect, at once: no
// slot, nothing said, and the next effect loads as usual.
TEST_F(WaveTableTest, APipeInPlaceOfAnEffectIsAMissingEffectAtOnce) {
    const std::string path = dir.filePath("select.wav").toStdString();
    // PipeInPlaceOfFile puts a named pipe at the effect's path, with a writer ready to feed it
    // tone bytes; made() says whether it could.
    testsupport::PipeInPlaceOfFile pipe(path, soundfixture::toneWav(20));
    ASSERT_TRUE(pipe.made());
    EXPECT_EQ(dwsLoadWave(path), kNoSlot);
    // readersReleased staying at 0 means the load never sat on the pipe waiting for a writer.
    EXPECT_EQ(pipe.readersReleased(), 0) << "waited for a writer";
    EXPECT_EQ(WavesLoaded, 0);
    EXPECT_TRUE(boxes.empty());
    // The failed pipe load used no slot, so the next good effect still lands in slot 0.
    EXPECT_EQ(dwsLoadWave(wav()), 0);
    EXPECT_EQ(WavesLoaded, 1);
}

struct BadWave {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* prompt;
};

// gtest prints parameters through this overload, so failing cases show the label instead of the
// raw bytes.
void PrintTo(const BadWave& b, std::ostream* os) {
    *os << b.label;
}

class BadWaveTest : public WaveTableTest, public ::testing::WithParamInterface<BadWave> {};

TEST_P(BadWaveTest, AFailedConversionShowsTheToolkitErrorAndUsesNoSlot) {
    std::string good = wav("good.wav");
    // The good load takes slot 0 first. A failed load that still used a slot would show as the
    // table growing, or as the next good load missing slot 1.
    ASSERT_EQ(dwsLoadWave(good), 0);
    EXPECT_EQ(dwsLoadWave(writeFile("bad.wav", GetParam().bytes)), kNoSlot);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt.toStdString(), GetParam().prompt);
    EXPECT_EQ(boxes[0].style, platform::vbOKOnly);
    EXPECT_EQ(boxes[0].title, "Vindrel");
    EXPECT_EQ(WavesLoaded, 1);
    EXPECT_EQ(WaveTable.size(), 1u);
    // The next good load takes the next slot as if nothing had happened.
    EXPECT_EQ(dwsLoadWave(good), 1);
}

std::vector<uint8_t> textBytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// The first three have no usable data and give 'Not A Wave'. The last three are declined as
// 'Unsupport Format': 24-bit samples, makeWav's trailing argument set to 2, and six channels.
INSTANTIATE_TEST_SUITE_P(
    Files, BadWaveTest,
    ::testing::Values(
        BadWave{"Text", textBytes("not a sound at all"), "Error 'Not A Wave' occurred!"},
        BadWave{"Empty", {}, "Error 'Not A Wave' occurred!"},
        BadWave{"NoData",
                [] {
                    auto w = soundfixture::makeWav(1, 22050, 16, {1, 2});
                    // The fixture's header is 44 bytes, with the data chunk's id and size in its
                    // last eight, so 36 bytes end just before them.
                    w.resize(36);  // the header without its data chunk
                    return w;
                }(),
                "Error 'Not A Wave' occurred!"},
        BadWave{"Bits24", soundfixture::makeWav(1, 22050, 24, {1, 2, 3}),
                "Error 'Unsupport Format' occurred!"},
        BadWave{"Compressed", soundfixture::makeWav(1, 22050, 16, {1, 2}, 2),
                "Error 'Unsupport Format' occurred!"},
        BadWave{"SixChannels", soundfixture::makeWav(6, 22050, 16, {1, 2, 3, 4, 5, 6}),
                "Error 'Unsupport Format' occurred!"}),
    [](const auto& info) { return std::string(info.param.label); });

// An effect file far larger than any effect (here 20 MB of a valid WAV) is
// read only as far as the toolkit's limit and refused with its error; nothing
// of it stays in memory.
TEST_F(WaveTableTest, AnOversizedEffectIsRefusedWithTheToolkitsError) {
    // Same patching as silentWav: the RIFF and data sizes are written by hand and the body is
    // filled with 8-bit silence, 20 MB at 1000 Hz.
    std::vector<uint8_t> big = soundfixture::makeWav(1, 1000, 8, {});
    const uint32_t data = 20u * 1000 * 1000;
    for (int i = 0; i < 4; ++i) {
        big[4 + i] = static_cast<uint8_t>((36 + data) >> (8 * i));
        big[40 + i] = static_cast<uint8_t>(data >> (8 * i));
    }
    big.resize(44 + data, 128);
    const std::string path = writeFile("huge.wav", big);
    big = {};
    // Room for the part the limit reads, not for the whole file.
    platform::setGlobalAllocLimitForTesting(platform::kMostWaveBytes + 1024);
    EXPECT_EQ(dwsLoadWave(path), kNoSlot);
    EXPECT_EQ(WavesLoaded, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt.toStdString(), "Error 'Memory Alloc Failed' occurred!");
}

TEST_F(WaveTableTest, MemoryRunningOutInALoadIsCaughtAndShown) {
    // With 16 bytes allowed, even the small tone cannot be held. The load returns -1, and the box
    // names the routine in the form of a caught error, not a toolkit code.
    platform::setGlobalAllocLimitForTesting(16);
    EXPECT_EQ(dwsLoadWave(wav()), -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Error 'Out of memory' occurred in DWSTEST:dwsLoadWave!");
    EXPECT_EQ(boxes[0].title, "Vindrel");
    EXPECT_EQ(WavesLoaded, 0);
}

class PlayEffectTest : public WaveTableTest {
protected:
    // Opens the toolkit in software mode for eight effects, then clears the call log so each
    // test's checks see only the calls it caused.
    void SetUp() override {
        WaveTableTest::SetUp();
        platform::DetectRecord d;
        platform::IdealRecord ideal;
        ideal.DeviceType = platform::dws_DEVICE_SOFTWARE;
        ideal.DigitalType = 2;
        ideal.MaxEffects = 8;
        ASSERT_TRUE(platform::dws_Init(d, ideal));
        calls.clear();
    }
};

TEST_F(PlayEffectTest, TheFailedLoadMarkerPlaysNothingAndSaysNothing) {
    // SoundIds[1] takes kNoSlot, the marker a failed load returns.
    SoundIds[1] = dwsLoadWave(dir.filePath("missing.wav").toStdString());
    ASSERT_EQ(SoundIds[1], kNoSlot);
    ASSERT_EQ(dwsLoadWave(wav()), 0);  // slot 0 holds another effect
    calls.clear();
    // Neither form of PlayEffect on the marker reaches the toolkit, nor does index 1, past the
    // one-slot table: no recorded calls, no box and no effect playing.
    EXPECT_EQ(PlayEffect(SoundIds[1]), 0);
    EXPECT_EQ(PlayEffect(SoundIds[1], 0), 0);
    EXPECT_EQ(PlayEffect(1), 0);  // past the table's end
    EXPECT_EQ(SoundNumOf(SoundIds[1]), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(platform::soundtest::playingEffects(), 0);
}

TEST_F(PlayEffectTest, APlayKeepsItsOwnSoundNumberInTheSlot) {
    ASSERT_EQ(dwsLoadWave(wav()), 0);
    // A successful play returns -1 and stores the toolkit's new sound number in the slot; a second
    // play gets a different number, which replaces the first.
    EXPECT_EQ(PlayEffect(0), -1);
    int16_t first = SoundNumOf(0);
    EXPECT_NE(first, 0);
    EXPECT_EQ(PlayEffect(0, 0), -1);
    EXPECT_NE(SoundNumOf(0), first);
    EXPECT_EQ(WaveTable[0].SoundNum, SoundNumOf(0));
    EXPECT_TRUE(boxes.empty());
    // Clears the digital sounds this test started.
    platform::dws_DClear();
}

TEST_F(PlayEffectTest, AFreedSlotHandsTheToolkitNoImage) {
    ASSERT_EQ(dwsLoadWave(wav()), 0);
    ASSERT_EQ(dwsUnloadLoadWave(0), -1);
    // A nonzero number is planted so the overwrite with 0 after the failed play can be seen.
    WaveTable[0].SoundNum = 77;
    EXPECT_EQ(PlayEffect(0), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Error 'Invalid Pointer' occurred!");
    // A failed play still overwrites the slot's number with what the record holds.
    EXPECT_EQ(WaveTable[0].SoundNum, 0);
}

TEST_F(PlayEffectTest, AReadyImageIsPlayedAndAFileThatIsNoImageIsRefusedAtPlay) {
    // A converted image saved under a name without ".WAV" loads as read.
    std::vector<uint8_t> w = soundfixture::toneWav(20);
    uint32_t length = static_cast<uint32_t>(w.size());
    // The same two-call conversion as in the toolkit tests. Its bytes are saved under a name
    // without ".wav", so the loader keeps them as they are.
    ASSERT_TRUE(platform::dws_WAV2DWD(w.data(), length, nullptr));
    uint8_t* image = platform::GlobalAlloc(length);
    uint32_t length2 = static_cast<uint32_t>(w.size());
    ASSERT_TRUE(platform::dws_WAV2DWD(w.data(), length2, image));
    std::vector<uint8_t> imageBytes(image, image + length);
    platform::GlobalFree(image);

    ASSERT_EQ(dwsLoadWave(writeFile("fx.dwd", imageBytes)), 0);
    EXPECT_EQ(PlayEffect(0), -1);
    // Three bytes of "DWD" still load into slot 1, since unconverted files are not checked at
    // load; the toolkit refuses them only at play, with 'Not a DWD'.
    ASSERT_EQ(dwsLoadWave(writeFile("junk.dat", textBytes("DWD"))), 1);
    EXPECT_EQ(PlayEffect(1), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Error 'Not a DWD' occurred!");
    // A header promising more samples than the file holds is refused too.
    imageBytes.resize(imageBytes.size() - 4);
    ASSERT_EQ(dwsLoadWave(writeFile("short.dwd", imageBytes)), 2);
    EXPECT_EQ(PlayEffect(2), 0);
    EXPECT_EQ(boxes.size(), 2u);
    platform::dws_DClear();
}

TEST_F(WaveTableTest, APlayBeforeTheToolkitIsOpenFailsWithItsBox) {
    ASSERT_EQ(dwsLoadWave(wav()), 0);
    // This fixture never opens the toolkit, so the play fails with 'Not Initialized' and the
    // planted 77 is overwritten with 0.
    WaveTable[0].SoundNum = 77;
    EXPECT_EQ(PlayEffect(0), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Error 'Not Initialized' occurred!");
    EXPECT_EQ(WaveTable[0].SoundNum, 0);
}

TEST_F(PlayEffectTest, ASongTheToolkitCannotPlayStopsTheOldOneAndShowsTheBox) {
    std::string notSong = writeFile("song.mid", textBytes("this is no MIDI file"));
    // The call log shows PlaySong clearing the current song first and then asking the toolkit to
    // play; the refused play leaves no song running.
    PlaySong(notSong, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"dws_MClear", "dws_MPlay"}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Error 'Bad (M) Play' occurred!");
    EXPECT_FALSE(platform::soundtest::songPlaying());
    boxes.clear();
    // A missing song gets the same 'Bad (M) Play' box.
    PlaySong(dir.filePath("missing.mid").toStdString(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Error 'Bad (M) Play' occurred!");
}

// A pipe named like a song gets a missing song's box at once, and the next
// song plays.
TEST_F(PlayEffectTest, APipeInPlaceOfASongIsAMissingSongAtOnce) {
    // A shipped song from the game folder supplies real MIDI bytes for the pipe's writer and for
    // the later file.
    const auto song = platform::readFile(VD_GAME_DIR "/episode.mid");
    ASSERT_TRUE(song);
    const std::string path = dir.filePath("episode.mid").toStdString();
    testsupport::PipeInPlaceOfFile pipe(path, *song);
    ASSERT_TRUE(pipe.made());
    PlaySong(path, 0);
    // As with effects, 0 means the song load did not block on the pipe.
    EXPECT_EQ(pipe.readersReleased(), 0) << "waited for a writer";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, "Error 'Bad (M) Play' occurred!");
    EXPECT_FALSE(platform::soundtest::songPlaying());
    boxes.clear();
    PlaySong(writeFile("song.mid", *song), 0);
    platform::soundtest::waitForSong();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(platform::soundtest::songPlaying());
    // Stops the song this test started.
    platform::dws_MClear();
}

}  // namespace
