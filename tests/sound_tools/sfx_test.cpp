// The effect synthesizer: the WAV file it writes, byte for byte, and the
// recipes the game ships.
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <sstream>

#include "sfx.h"
#include "support/case_name.h"

namespace {

// Reads the whole file into a string; if the file cannot be opened nothing is read and the result
// is empty.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// At 8000 Hz a length of 0.001 s is 8 samples, and a 1000 Hz period is also 8 samples, so one
// cycle fills the tone. The trailing "# half" also checks that the parser accepts a comment after
// a statement.
TEST(SfxWav, SixteenBitSquareWaveFileIsExact) {
    // 8 samples of a 1000 Hz square at 8000 Hz: four high, four low.
    sfx::Recipe r = sfx::parseRecipe(
        "rate 8000\nbits 16\ntone at=0 len=0.001 wave=square freq=1000 vol=0.5  # half\n");
    // The whole file is written out, so any difference in the header or the samples fails the
    // comparison. The high samples sit at half of full scale because of vol=0.5.
    std::vector<uint8_t> expected = {
        'R',  'I',  'F',  'F',  52,   0,    0,    0,    'W',  'A',  'V',  'E',  'f',  'm',  't',
        ' ',  16,   0,    0,    0,    1,    0,    1,    0,    0x40, 0x1F, 0,    0,    0x80, 0x3E,
        0,    0,    2,    0,    16,   0,    'd',  'a',  't',  'a',  16,   0,    0,    0,    0x00,
        0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0xC0, 0x00, 0xC0, 0x00, 0xC0, 0x00, 0xC0};
    // The recipe goes to wavFile as well as to render, because the header's rate and sample width
    // come from the recipe, not from the samples.
    EXPECT_EQ(sfx::wavFile(r, sfx::render(r)), expected);
}

// 0.000375 s at 8000 Hz is 3 samples, so at one byte a sample the data chunk has an odd length.
TEST(SfxWav, EightBitOddLengthIsPaddedToAnEvenChunk) {
    sfx::Recipe r =
        sfx::parseRecipe("rate 8000\nbits 8\ntone at=0 len=0.000375 wave=square freq=1000\n");
    std::vector<uint8_t> w = sfx::wavFile(r, sfx::render(r));
    // A 44-byte header, 3 sample bytes and one pad byte.
    ASSERT_EQ(w.size(), 44u + 4u);
    EXPECT_EQ(w[4], 40);  // RIFF size counts the pad byte
    EXPECT_EQ(w[32], 1);  // one byte a sample
    EXPECT_EQ(w[34], 8);
    EXPECT_EQ(w[40], 3);  // data size does not
    // All three samples fall in the square's high first half, which reaches 255 with no vol given.
    // The trailing 0 is the pad byte.
    EXPECT_EQ(std::vector<uint8_t>(w.begin() + 44, w.end()),
              (std::vector<uint8_t>{255, 255, 255, 0}));
}

// At 10000 Hz, at=0.05 starts the tone at sample 500, and len=0.1 ends it at sample 1500. The
// total length of 0.2 s sets 2000 samples, so the samples after the tone are padding.
TEST(SfxRender, EnvelopesStartAndEndAtSilenceAndLengthPadsWithSilence) {
    sfx::Recipe r = sfx::parseRecipe(
        "rate 10000\nlength 0.2\ntone at=0.05 len=0.1 wave=sine freq=500 attack=0.01 "
        "release=0.01\n");
    std::vector<double> s = sfx::render(r);
    ASSERT_EQ(s.size(), 2000u);
    // Before the tone starts, nothing has written to the sample, so it is exactly zero.
    EXPECT_EQ(s[499], 0.0);
    EXPECT_NEAR(s[500], 0.0, 1e-9);
    // The 0.01 s release has brought the level close to zero by the tone's last sample.
    EXPECT_NEAR(s[1499], 0.0, 0.01);
    EXPECT_EQ(s[1500], 0.0);
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    // Between attack and release the sine plays at full volume, so some sample nears 1.
    EXPECT_GT(peak, 0.99);
}

TEST(SfxRender, NoiseIsTheSameEveryTime) {
    const char* text = "rate 8000\ntone at=0 len=0.1 wave=noise freq=4000 seed=3\n";
    // Two separate parses and renders with the same seed must give equal vectors, element for
    // element.
    EXPECT_EQ(sfx::render(sfx::parseRecipe(text)), sfx::render(sfx::parseRecipe(text)));
}

// The text is a whole recipe. The message is a substring the error must contain.
struct BadRecipe {
    const char* text;
    const char* message;
};

class SfxErrors : public ::testing::TestWithParam<BadRecipe> {};

// parseRecipe must throw RecipeError. If it returns, the test fails; any other exception type
// escapes and fails the test too.
TEST_P(SfxErrors, NamesTheLineAndTheMistake) {
    try {
        sfx::parseRecipe(GetParam().text);
        FAIL() << "accepted";
    } catch (const sfx::RecipeError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
}

// Several cases share a message prefix, so the case index is joined into the name to keep each
// generated test name unique.
INSTANTIATE_TEST_SUITE_P(
    Recipes, SfxErrors,
    ::testing::Values(BadRecipe{"rate 8000\ntone at=0 len=0.1 wave=buzz\n", "line 2: unknown wave"},
                      BadRecipe{"tone at=0 wave=sine\n", "line 1: a tone needs"},
                      BadRecipe{"tone at=0 len=x\n", "line 1: not a number"},
                      BadRecipe{"tone at=0 len=1 loud=3\n", "line 1: unknown key"},
                      BadRecipe{"bits 12\ntone at=0 len=1\n", "bits must be 8 or 16"},
                      BadRecipe{"rate 22050\n", "at least one tone"},
                      BadRecipe{"speed 3\ntone at=0 len=1\n", "line 1: unknown statement"},
                      // Numbers no sound can be made of, that would leave
                      // every sample unset or ask for more memory than exists.
                      BadRecipe{"tone at=0 len=nan\n", "line 1: not a number"},
                      BadRecipe{"tone at=inf len=1\n", "line 1: not a number"},
                      BadRecipe{"tone at=0 len=1e15\n", "line 1: a tone must end within"},
                      BadRecipe{"length 1e15\ntone at=0 len=1\n", "line 1: length must be"},
                      BadRecipe{"tone at=0 len=1 seed=-1\n", "line 1: seed must be"},
                      // Frequencies and depths no phase or noise step can count.
                      BadRecipe{"tone at=0 len=0.1 wave=noise freq=1e300\n",
                                "line 1: freq, to, vib, lowpass and lowpass_to must be 0 to "
                                "100000 Hz"},
                      BadRecipe{"tone at=0 len=0.1 freq=100001\n", "line 1: freq, to"},
                      BadRecipe{"tone at=0 len=0.1 freq=440 to=1e300\n", "line 1: freq, to"},
                      BadRecipe{"tone at=0 len=0.1 freq=440 vib=1e300\n", "line 1: freq, to"},
                      BadRecipe{"tone at=0 len=0.1 lowpass=4000 lowpass_to=-5\n",
                                "line 1: freq, to"},
                      BadRecipe{"tone at=0 len=0.1 vib=5 vibdepth=1e300\n",
                                "line 1: vibdepth must be -48 to 48 semitones"},
                      BadRecipe{"tone at=0 len=0.1 vol=1e300\n", "line 1: vol must be"},
                      BadRecipe{"tone at=0 len=0.1 duty=2\n", "line 1: vol must be"},
                      BadRecipe{"tone at=0 len=0.1 decay=-1\n", "line 1: vol must be"},
                      BadRecipe{"volume 1e300\ntone at=0 len=0.1\n", "line 1: volume must be"}),
    [](const auto& i) { return vdtest::caseName(i.param.message, i.index); });

// The bounds' own edges still make a sound.
TEST(SfxBounds, TheHighestFrequencyAndDeepestVibratoRender) {
    // Each value sits at an edge of its accepted range: 100000 Hz, a depth of -48 semitones, and
    // vol and volume at ±16. A volume statement after the tone is also accepted. 0.01 s at 96000
    // Hz is 960 samples.
    const sfx::Recipe r = sfx::parseRecipe(
        "rate 96000\ntone at=0 len=0.01 wave=noise freq=100000 to=1 vib=100000 vibdepth=-48 "
        "vol=-16 duty=1\nvolume 16\n");
    const std::vector<double> samples = sfx::render(r);
    ASSERT_EQ(samples.size(), 960u);
    // The check is written as two comparisons so that a NaN sample, for which both are false,
    // fails it too.
    for (double s : samples) EXPECT_TRUE(s >= -1 && s <= 1);
}

// Each name has a recipe under assets/sound/effects and a built .wav in the game folder.
const char* kEffects[] = {"whack_",   "exp2",     "fuellow", "fuelbon", "sonar",
                          "tire_ski", "potato_c", "select",  "blither"};

class ShippedEffect : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedEffect, IsShortAudibleAndBuiltFromItsRecipe) {
    std::string name = GetParam();
    sfx::Recipe r =
        sfx::parseRecipe(readText(VD_SOURCE_DIR "/assets/sound/effects/" + name + ".sfx"));
    std::vector<double> s = sfx::render(r);
    // The length in seconds is the sample count divided by the recipe's rate.
    double seconds = static_cast<double>(s.size()) / r.rate;
    EXPECT_GE(seconds, 0.03);
    EXPECT_LE(seconds, 1.5);
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.25);
    // Ends quietly: no click when it stops.
    EXPECT_LT(std::abs(s.back()), 0.05);

    // If the built file is missing, the vector is empty and the comparison below fails.
    std::ifstream built(VD_GAME_DIR "/" + name + ".wav", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(built)),
                               std::istreambuf_iterator<char>());
    // The shipped WAV must match what the current recipe renders, so a recipe changed without a
    // rebuild is caught.
    EXPECT_EQ(bytes, sfx::wavFile(r, s));
}

INSTANTIATE_TEST_SUITE_P(Effects, ShippedEffect, ::testing::ValuesIn(kEffects));

TEST(ShippedEffects, TheFuelBonusLoopsWithoutAClick) {
    sfx::Recipe r = sfx::parseRecipe(readText(VD_SOURCE_DIR "/assets/sound/effects/fuelbon.sfx"));
    std::vector<double> s = sfx::render(r);
    // The loop starts at exactly zero and ends near it, so the seam between repeats has no jump.
    EXPECT_EQ(s.front(), 0.0);
    EXPECT_LT(std::abs(s.back()), 0.01);
    // The repeat keeps the beat: the length is a whole number of 60 ms steps.
    EXPECT_EQ(s.size() % static_cast<size_t>(r.rate * 0.06), 0u);
}

}  // namespace
