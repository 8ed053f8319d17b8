#pragma once
// The effect synthesizer: a recipe of timed tones is rendered into PCM
// samples and written as a WAV file (uncompressed PCM, mono, 8 or 16 bits).
//
// A recipe is text, one statement a line, '#' starts a comment:
//   rate 22050            samples a second
//   bits 16               8 or 16
//   volume 0.9            overall gain
//   length 0.5            seconds (default: the end of the last tone)
//   tone at=0 len=0.1 wave=square freq=880 [to=440] [vol=0.5] [duty=0.5]
//        [attack=0.005] [release=0.02] [decay=0.1] [vib=6 vibdepth=0.5]
//        [lowpass=4000 [lowpass_to=500]] [seed=1]
// A tone's waves: sine, square, triangle, saw, noise (noise changes value
// `freq` times a second). Frequencies glide exponentially from freq to `to`;
// `attack` and `release` are straight fades at the ends, `decay` an
// exponential fall (its time constant), `vib` a vibrato of `vibdepth`
// semitones, `lowpass` a one-pole filter gliding to `lowpass_to`.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace sfx {

struct Tone {
    double at = 0, len = 0;
    std::string wave = "sine";
    double freq = 440, to = 0;  // to 0: no glide
    double vol = 1, duty = 0.5;
    double attack = 0, release = 0, decay = 0;
    double vib = 0, vibdepth = 0;
    double lowpass = 0, lowpassTo = 0;
    uint32_t seed = 1;
};

struct Recipe {
    int rate = 22050;
    int bits = 16;
    double volume = 1;
    double length = 0;
    std::vector<Tone> tones;
};

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws RecipeError naming the line of the first mistake.
Recipe parseRecipe(const std::string& text);

// Samples from -1 to 1, clipped.
std::vector<double> render(const Recipe& recipe);

// The WAV file: a 44-byte header and the samples quantised to the recipe's bits.
std::vector<uint8_t> wavFile(const Recipe& recipe, const std::vector<double>& samples);

}  // namespace sfx
