// The toolkit's WAV conversion and its refusals, and the error box texts.
#include <cstring>

#include "sound_fixture.h"
#include "support/case_name.h"

using namespace platform;
using soundfixture::makeWav;
using soundfixture::SoundTest;

namespace {

// Runs the converter twice, the way its callers must: first with a null target, which only writes
// the image size into length, then into a GlobalAlloc block of that size, whose bytes are copied
// out before the block is freed.
std::vector<uint8_t> convert(const std::vector<uint8_t>& wav) {
    uint32_t length = static_cast<uint32_t>(wav.size());
    EXPECT_TRUE(dws_WAV2DWD(wav.data(), length, nullptr));
    uint8_t* block = GlobalAlloc(length);
    // The first call replaced length with the image size, so the second call needs a fresh count
    // holding the WAV's own size.
    uint32_t length2 = static_cast<uint32_t>(wav.size());
    EXPECT_TRUE(dws_WAV2DWD(wav.data(), length2, block));
    std::vector<uint8_t> image(block, block + length);
    GlobalFree(block);
    return image;
}

// The image header the conversions here share: the "DWD" signature with 0x1A, four bytes the tests
// only compare, then 0x44 0xAC (44100 little-endian, the rate read back from an image below), then
// 16, the byte count of the eight 16-bit samples that follow.
const std::vector<uint8_t> kHeaderOf16Bytes = {'D',  'W',  'D', 0x1A, 1,  0, 2, 0,
                                               0x44, 0xAC, 0,   0,    16, 0, 0, 0};

TEST(WaveConversion, EightBitMonoIsDoubledInRateAndSpreadToBothSides) {
    // 22050 Hz to 44100 Hz: every second frame lies halfway between two.
    std::vector<uint8_t> image = convert(makeWav(1, 22050, 8, {128 + 64, 128 - 64}));
    // Worked through: 8-bit samples are unsigned around 128, so 192 becomes +64 × 256 = 16384 and
    // 64 becomes -16384. Doubling the rate puts 0 between them and -16384 after the last frame.
    // Each mono value is written to both sides, giving four stereo frames.
    std::vector<uint8_t> expected = kHeaderOf16Bytes;
    for (int16_t v : {16384, 16384, 0, 0, -16384, -16384, -16384, -16384}) {
        // Each sample goes out low byte first, then the high byte of its 16-bit pattern.
        expected.push_back(static_cast<uint8_t>(v));
        expected.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
    }
    EXPECT_EQ(image, expected);
}

TEST(WaveConversion, SixteenBitStereoAtTheMixerRateIsKeptSampleForSample) {
    std::vector<int> samples = {1000, -1000, 32767, -32768, 5, 7};
    std::vector<uint8_t> wav = makeWav(2, 44100, 16, samples);
    std::vector<uint8_t> image = convert(wav);
    // Three stereo frames of 16-bit samples are 12 bytes after the 16-byte header; the WAV's
    // samples start after its 44-byte header, so the two runs are compared directly.
    ASSERT_EQ(image.size(), 16u + 12u);
    EXPECT_EQ(std::memcmp(image.data() + 16, wav.data() + 44, 12), 0);
    uint16_t rate = 0;
    // The image is copied into a GlobalAlloc block before the rate query, the kind of memory the
    // converter demands for its target in the refusal test below.
    uint8_t* block = GlobalAlloc(static_cast<uint32_t>(image.size()));
    std::memcpy(block, image.data(), image.size());
    EXPECT_TRUE(dws_DGetRateFromDWD(block, rate));
    EXPECT_EQ(rate, 44100);
    GlobalFree(block);
}

TEST(WaveConversion, DownsamplingKeepsTheLengthInTime) {
    // One second at 48000 Hz gives one second at 44100 Hz.
    std::vector<int> samples(48000, 100);
    // 48000 mono 16-bit frames are 96000 bytes behind the 44-byte header; length carries the input
    // size in and the image size out.
    uint32_t length = 44 + 96000;
    std::vector<uint8_t> wav = makeWav(1, 48000, 16, samples);
    ASSERT_TRUE(dws_WAV2DWD(wav.data(), length, nullptr));
    // 44100 stereo frames of two 16-bit samples take 4 bytes each: 16 + 176400.
    EXPECT_EQ(length, 16u + 44100u * 4u);
}

TEST(WaveConversion, ATargetTooSmallOrNotABlockIsRefused) {
    std::vector<uint8_t> wav = makeWav(1, 44100, 16, {1, 2, 3});
    uint32_t length = static_cast<uint32_t>(wav.size());
    // Three mono samples at 44100 Hz become three stereo frames, a 12-byte body, so 16 + 11 is one
    // byte short and gives 101, 'Buffer Too Small'.
    uint8_t* small = GlobalAlloc(16 + 11);
    EXPECT_FALSE(dws_WAV2DWD(wav.data(), length, small));
    EXPECT_EQ(dws_ErrNo(), 101);
    GlobalFree(small);
    // A stack array is no GlobalAlloc block and gets 5, 'Invalid Pointer', even though its 64
    // bytes are more than the 28 needed.
    uint8_t notABlock[64] = {};
    EXPECT_FALSE(dws_WAV2DWD(wav.data(), length, notABlock));
    EXPECT_EQ(dws_ErrNo(), 5);
}

TEST(Toolkit, CallsBeforeTheToolkitIsOpenFailWithNotInitialized) {
    // After reset these calls fail with 1, 'Not Initialized'; the code is checked after the
    // digital play and after Kill.
    soundtest::reset();
    DPlayRecord d;
    MPlayRecord m;
    m.Path = "x.mid";
    EXPECT_FALSE(dws_DPlay(d));
    EXPECT_EQ(dws_ErrNo(), 1);
    EXPECT_FALSE(dws_MPlay(m));
    EXPECT_FALSE(dws_Kill());
    EXPECT_EQ(dws_ErrNo(), 1);
}

TEST(Toolkit, ASecondInitIsRefused) {
    soundtest::reset();
    DetectRecord d;
    IdealRecord ideal;
    ideal.DeviceType = dws_DEVICE_SOFTWARE;
    ideal.DigitalType = 2;
    ASSERT_TRUE(dws_Init(d, ideal));
    // The second open gives 2, 'Already Initialized', and Kill must still succeed, since the first
    // open stays in place.
    EXPECT_FALSE(dws_Init(d, ideal));
    EXPECT_EQ(dws_ErrNo(), 2);
    EXPECT_TRUE(dws_Kill());
}

struct ErrorText {
    int16_t code;
    const char* prompt;
};

class ShowSoundErrorTest : public SoundTest, public ::testing::WithParamInterface<ErrorText> {};

TEST_P(ShowSoundErrorTest, ShowsTheTextOfTheLastError) {
    // A failed detection is the one way to leave any code behind.
    soundtest::injectDetection(soundtest::Detection{0, {}, GetParam().code});
    DetectRecord d;
    // dws_DetectHardWare returns 0 for the injected failure and leaves the injected code as the
    // last error, which ShowSoundError turns into a single OK-only box titled Vindrel.
    ASSERT_EQ(dws_DetectHardWare(d), 0);
    vindrel::ShowSoundError();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt.toStdString(), GetParam().prompt);
    EXPECT_EQ(boxes[0].style, vbOKOnly);
    EXPECT_EQ(boxes[0].title, "Vindrel");
}

// Every named code is listed. The codes 0, 10, 102, 250 and 402 sit just beside the named ranges,
// and -1 and -32768 lie at the signed end. Codes without a name show as "<unknown #n>", with n in
// signed decimal.
INSTANTIATE_TEST_SUITE_P(
    Codes, ShowSoundErrorTest,
    ::testing::Values(ErrorText{1, "Error 'Not Initialized' occurred!"},
                      ErrorText{2, "Error 'Already Initialized' occurred!"},
                      ErrorText{3, "Error 'Not Supported' occurred!"},
                      ErrorText{4, "Error 'Internal Error' occurred!"},
                      ErrorText{5, "Error 'Invalid Pointer' occurred!"},
                      ErrorText{6, "Error 'Resource In Use' occurred!"},
                      ErrorText{7, "Error 'Memory Alloc Failed' occurred!"},
                      ErrorText{8, "Error 'Set Event Failed' occurred!"},
                      ErrorText{9, "Error 'Busy' occurred!"},
                      ErrorText{101, "Error 'Buffer Too Small' occurred!"},
                      ErrorText{201, "Error 'Not a DWD' occurred!"},
                      ErrorText{202, "Error 'Not Supported Version' occurred!"},
                      ErrorText{203, "Error 'Bad (D) Play' occurred!"},
                      ErrorText{251, "Error 'No Space For Sound' occurred!"},
                      ErrorText{301, "Error 'Not A Wave' occurred!"},
                      ErrorText{302, "Error 'Unsupport Format' occurred!"},
                      ErrorText{401, "Error 'Bad (M) Play' occurred!"},
                      ErrorText{0, "Error '<unknown #0>' occurred!"},
                      ErrorText{-1, "Error '<unknown #-1>' occurred!"},
                      ErrorText{10, "Error '<unknown #10>' occurred!"},
                      ErrorText{102, "Error '<unknown #102>' occurred!"},
                      ErrorText{250, "Error '<unknown #250>' occurred!"},
                      ErrorText{402, "Error '<unknown #402>' occurred!"},
                      ErrorText{-32768, "Error '<unknown #-32768>' occurred!"}),
    [](const auto& i) { return vdtest::caseName("code", i.param.code); });

}  // namespace

namespace {

// A WAV file of `frames` frames of silence.
std::vector<uint8_t> silentWav(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames) {
    // Starts from makeWav's header with no samples, then writes the RIFF size (36 + data) at
    // offset 4 and the data chunk size at offset 40, both little-endian. It pads with silence: 128
    // for unsigned 8-bit, 0 for 16-bit. For 2 channels, 16 bits and 10 frames, data is 40 and the
    // RIFF size 76.
    std::vector<uint8_t> wav = makeWav(channels, rate, bits, {});
    const uint32_t data = frames * channels * bits / 8;
    for (int i = 0; i < 4; ++i) {
        wav[4 + i] = static_cast<uint8_t>((36 + data) >> (8 * i));
        wav[40 + i] = static_cast<uint8_t>(data >> (8 * i));
    }
    wav.resize(44 + data, bits == 8 ? 128 : 0);
    return wav;
}

struct SizeCase {
    const char* name;
    uint16_t channels;
    uint32_t rate;
    uint16_t bits;
    uint32_t frames;
    bool accepted;
};

class WaveSizeLimit : public ::testing::TestWithParam<SizeCase> {};

// Effects are short: a file past 8 MiB, or one whose image would pass 32 MiB
// (a long sound at a low rate grows up to 176 times over), is refused before
// any memory is taken for the image.
TEST_P(WaveSizeLimit, LongSoundsAreRefusedWithMemoryAllocFailed) {
    const SizeCase& c = GetParam();
    const std::vector<uint8_t> wav = silentWav(c.channels, c.rate, c.bits, c.frames);
    uint32_t length = static_cast<uint32_t>(wav.size());
    // A null target only sizes the image, so no case here allocates the 32 MiB it checks against.
    const int16_t result = dws_WAV2DWD(wav.data(), length, nullptr);
    EXPECT_EQ(result != 0, c.accepted);
    if (c.accepted)
        EXPECT_LE(length, kMostImageBytes);
    else
        EXPECT_EQ(dws_ErrNo(), dws_MEMORYALLOCFAILED);
}

// For 22050 Hz 8-bit mono, each input frame becomes two 4-byte stereo frames: 4194302 × 8 + 16 =
// 33554432, exactly 32 MiB, and one frame more is 8 bytes over. At 192000 Hz, 16-bit stereo frames
// are 4 bytes, so (kMostWaveBytes - 44) / 4 frames fill the file to its limit.
INSTANTIATE_TEST_SUITE_P(
    Sizes, WaveSizeLimit,
    ::testing::Values(
        // 22050 Hz doubles: 4194302 frames make an image of exactly 32 MiB.
        SizeCase{"ImageAtTheLimit", 1, 22050, 8, 4194302, true},
        SizeCase{"ImageOneFrameOver", 1, 22050, 8, 4194303, false},
        // The reported case: 11 MB at 1000 Hz would have made 1.9 GB.
        SizeCase{"ElevenMegabytesAt1000Hz", 1, 1000, 8, 11000000, false},
        // At 192000 Hz the image is smaller than the file: the file's own limit.
        SizeCase{"FileAtTheLimit", 2, 192000, 16, (kMostWaveBytes - 44) / 4, true},
        SizeCase{"FileOneFrameOver", 2, 192000, 16, (kMostWaveBytes - 44) / 4 + 1, false}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

}  // namespace
