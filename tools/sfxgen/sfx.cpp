/*
 * Turns recipe text into a Recipe, renders its tones into one buffer of doubles, and packs that
 * buffer into a WAV byte image. parseRecipe reads the text line by line and hands each tone line
 * to parseTone, whose range checks render depends on. render gives each tone its own oscillator or
 * noise state, filter and envelope, sums all tones into the buffer, then applies the master gain
 * and clips. wavFile quantises the result to 8 or 16 bits. Callers run the three in that order,
 * passing the same recipe to render and wavFile.
 */
#include "sfx.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace sfx {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Effects last a second or two; a longer sound is a slip in the recipe.
constexpr double kLongestSeconds = 60;
constexpr double kHighestHertz = 100000;
constexpr double kDeepestVibrato = 48;  // four octaves either way
constexpr double kLoudest = 16;         // gains past this only clip

// Only strings that stod uses up entirely and that are finite pass, so "12abc", "inf" and "nan"
// are refused. A failure inside stod itself becomes the same RecipeError.
double number(const std::string& s, int line) {
    try {
        size_t used = 0;
        double v = std::stod(s, &used);
        if (used == s.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    throw RecipeError("line " + std::to_string(line) + ": not a number: " + s);
}

// Reads the rest of a tone line as key=value words. A key given twice keeps its last value, and
// keys left out keep the Tone defaults.
Tone parseTone(std::istringstream& words, int line) {
    Tone t;
    std::string word;
    bool hasLen = false;
    while (words >> word) {
        size_t eq = word.find('=');
        if (eq == std::string::npos)
            throw RecipeError("line " + std::to_string(line) + ": expected key=value: " + word);
        std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        if (key == "wave") {
            static const char* kWaves[] = {"sine", "square", "triangle", "saw", "noise"};
            if (std::find(std::begin(kWaves), std::end(kWaves), value) == std::end(kWaves))
                throw RecipeError("line " + std::to_string(line) + ": unknown wave: " + value);
            t.wave = value;
            continue;
        }
        double v = number(value, line);
        if (key == "at")
            t.at = v;
        else if (key == "len")
            t.len = v, hasLen = true;
        else if (key == "freq")
            t.freq = v;
        else if (key == "to")
            t.to = v;
        else if (key == "vol")
            t.vol = v;
        else if (key == "duty")
            t.duty = v;
        else if (key == "attack")
            t.attack = v;
        else if (key == "release")
            t.release = v;
        else if (key == "decay")
            t.decay = v;
        else if (key == "vib")
            t.vib = v;
        else if (key == "vibdepth")
            t.vibdepth = v;
        else if (key == "lowpass")
            t.lowpass = v;
        else if (key == "lowpass_to")
            t.lowpassTo = v;
        else if (key == "seed") {
            // The range is checked on the double, so the cast cannot overflow; a fraction such as
            // 2.7 is truncated to 2.
            if (v < 0 || v > UINT32_MAX)
                throw RecipeError("line " + std::to_string(line) + ": seed must be 0 to " +
                                  std::to_string(UINT32_MAX));
            t.seed = static_cast<uint32_t>(v);
        } else
            throw RecipeError("line " + std::to_string(line) + ": unknown key: " + key);
    }
    // len must be written out, while at and freq may keep their defaults of 0 and 440.
    if (!hasLen || t.len <= 0 || t.at < 0 || t.freq <= 0)
        throw RecipeError("line " + std::to_string(line) + ": a tone needs at>=0, len>0, freq>0");
    // Far past hearing, and past what the phase and the noise steps can count.
    auto audible = [](double f) { return f >= 0 && f <= kHighestHertz; };
    // Zero passes, which leaves `to` and the lowpass fields meaning "off".
    if (!audible(t.freq) || !audible(t.to) || !audible(t.lowpass) || !audible(t.lowpassTo) ||
        !audible(t.vib))
        throw RecipeError("line " + std::to_string(line) +
                          ": freq, to, vib, lowpass and lowpass_to must be 0 to " +
                          std::to_string(static_cast<int>(kHighestHertz)) + " Hz");
    // A negative vol is allowed and inverts the tone.
    if (std::abs(t.vol) > kLoudest || t.duty < 0 || t.duty > 1 || t.attack < 0 || t.release < 0 ||
        t.decay < 0)
        throw RecipeError("line " + std::to_string(line) + ": vol must be -" +
                          std::to_string(static_cast<int>(kLoudest)) + " to " +
                          std::to_string(static_cast<int>(kLoudest)) +
                          ", duty 0 to 1, attack, release and decay 0 or more");
    if (std::abs(t.vibdepth) > kDeepestVibrato)
        throw RecipeError("line " + std::to_string(line) + ": vibdepth must be -" +
                          std::to_string(static_cast<int>(kDeepestVibrato)) + " to " +
                          std::to_string(static_cast<int>(kDeepestVibrato)) + " semitones");
    // For example, at=59.5 with len=1 ends at 60.5 s and is refused.
    if (t.at + t.len > kLongestSeconds)
        throw RecipeError("line " + std::to_string(line) + ": a tone must end within " +
                          std::to_string(static_cast<int>(kLongestSeconds)) + " s");
    return t;
}

// p is the fraction of the current cycle, from 0 up to 1. Square is high while p < duty, so
// duty=0.25 gives a quarter-cycle pulse. Triangle climbs from -1 at p=0 to 1 at p=0.5, then falls
// back. Any name not matched gives the saw ramp from -1 to 1.
double oscillator(const std::string& wave, double phase, double duty) {
    double p = phase - std::floor(phase);
    if (wave == "sine") return std::sin(2 * kPi * p);
    if (wave == "square") return p < duty ? 1.0 : -1.0;
    if (wave == "triangle") return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    return 2 * p - 1;  // saw
}

}  // namespace

// Comments are stripped and blank lines skipped. Every statement other than tone takes one number,
// words after it are ignored, and a repeated statement overrides the earlier one.
Recipe parseRecipe(const std::string& text) {
    Recipe r;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        raw = raw.substr(0, raw.find('#'));
        std::istringstream words(raw);
        std::string head;
        if (!(words >> head)) continue;
        if (head == "tone") {
            r.tones.push_back(parseTone(words, line));
            continue;
        }
        std::string value;
        if (!(words >> value))
            throw RecipeError("line " + std::to_string(line) + ": " + head + " needs a value");
        double v = number(value, line);
        // Checked before the casts to int, which could not hold every double.
        if (head == "rate") {
            if (v < 4000 || v > 96000) throw RecipeError("rate must be 4000 to 96000");
            r.rate = static_cast<int>(v);
        } else if (head == "bits") {
            if (v != 8 && v != 16) throw RecipeError("bits must be 8 or 16");
            r.bits = static_cast<int>(v);
        } else if (head == "volume") {
            if (std::abs(v) > kLoudest)
                throw RecipeError("line " + std::to_string(line) + ": volume must be -" +
                                  std::to_string(static_cast<int>(kLoudest)) + " to " +
                                  std::to_string(static_cast<int>(kLoudest)));
            r.volume = v;
        } else if (head == "length") {
            // Only an upper bound: a length of 0 or less makes render end at the last tone.
            if (v > kLongestSeconds)
                throw RecipeError("line " + std::to_string(line) + ": length must be at most " +
                                  std::to_string(static_cast<int>(kLongestSeconds)) + " s");
            r.length = v;
        } else {
            throw RecipeError("line " + std::to_string(line) + ": unknown statement: " + head);
        }
    }
    if (r.bits != 8 && r.bits != 16) throw RecipeError("bits must be 8 or 16");
    if (r.rate < 4000 || r.rate > 96000) throw RecipeError("rate must be 4000 to 96000");
    if (r.tones.empty()) throw RecipeError("a recipe needs at least one tone");
    return r;
}

std::vector<double> render(const Recipe& recipe) {
    // A positive length may also cut tones short, because the sample loop stops at the end of the
    // buffer.
    double end = recipe.length;
    if (end <= 0)
        for (const Tone& t : recipe.tones) end = std::max(end, t.at + t.len);
    const double rate = recipe.rate;
    // For example, 0.5 s at 22050 samples a second gives 11025 samples.
    std::vector<double> out(static_cast<size_t>(std::llround(end * rate)), 0.0);
    for (const Tone& t : recipe.tones) {
        auto first = static_cast<size_t>(std::llround(t.at * rate));
        auto count = static_cast<size_t>(std::llround(t.len * rate));
        // Each tone starts from phase 0 with its own filter and noise state, so tones share
        // nothing and simply add.
        double phase = 0, filtered = 0, noise = 0;
        // Unsigned arithmetic wraps modulo 2^32, so a given seed always yields the same noise.
        uint32_t random = t.seed * 2654435761u + 12345u;
        int64_t lastStep = -1;
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            double time = i / rate;
            double along = time / t.len;
            // The glide is exponential: freq=880 with to=440 gives about 622 Hz halfway through
            // the tone.
            double f = t.to > 0 ? t.freq * std::pow(t.to / t.freq, along) : t.freq;
            // Multiplies by 2^(vibdepth/12·sin), so vibdepth=0.5 swings the pitch half a semitone
            // either way, vib times a second.
            if (t.vib > 0) f *= std::pow(2.0, t.vibdepth / 12 * std::sin(2 * kPi * t.vib * time));
            double v;
            if (t.wave == "noise") {
                // Noise holds one value for each whole cycle of phase and draws a new one when the
                // integer part changes, so it changes freq times a second.
                auto step = static_cast<int64_t>(std::floor(phase));
                if (step != lastStep) {
                    random = random * 1664525u + 1013904223u;
                    // The top 24 bits, divided by 2^23 and shifted down by 1, give a value from -1
                    // up to just under 1.
                    noise = static_cast<double>(random >> 8) / (1u << 23) - 1.0;
                    lastStep = step;
                }
                v = noise;
            } else {
                v = oscillator(t.wave, phase, t.duty);
            }
            // phase counts cycles and advances after the sample is taken, so the first sample is
            // read at phase 0.
            phase += f / rate;
            if (t.lowpass > 0) {
                double cut = t.lowpassTo > 0 ? t.lowpass * std::pow(t.lowpassTo / t.lowpass, along)
                                             : t.lowpass;
                // filtered moves toward v by 1-exp(-2π·cut/rate) of the gap each sample; cut=4000
                // at 22050 gives about 0.68.
                filtered += (1 - std::exp(-2 * kPi * cut / rate)) * (v - filtered);
                v = filtered;
            }
            double env = 1;
            // The attack ramps linearly from 0 at the tone's start to full level at `attack`
            // seconds.
            if (t.attack > 0 && time < t.attack) env *= time / t.attack;
            double left = t.len - time;
            // The release ramps down to 0 as the tone's end is reached.
            if (t.release > 0 && left < t.release) env *= left / t.release;
            // decay is a time constant: with decay=0.1 the level has fallen to about 0.37 after
            // 0.1 s.
            if (t.decay > 0) env *= std::exp(-time / t.decay);
            out[first + i] += v * env * t.vol;
        }
    }
    // The master volume is applied to the summed tones, then each sample is clipped to -1..1.
    for (double& s : out) s = std::clamp(s * recipe.volume, -1.0, 1.0);
    return out;
}

// Writes everything little-endian: RIFF, fmt and data headers (44 bytes), then mono PCM samples.
std::vector<uint8_t> wavFile(const Recipe& recipe, const std::vector<double>& samples) {
    const uint32_t bytesPerSample = recipe.bits / 8;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * bytesPerSample);
    std::vector<uint8_t> w;
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(s[i]));
    };
    auto u16 = [&](uint32_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    text("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and
    // 8 for the data header make 36, plus the data and any pad byte.
    u32(36 + dataBytes + (dataBytes & 1));
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(recipe.rate));
    // Mono, so bytes a second is rate times bytes a sample, and the block size is one sample.
    u32(static_cast<uint32_t>(recipe.rate) * bytesPerSample);
    u16(bytesPerSample);
    u16(static_cast<uint32_t>(recipe.bits));
    text("data");
    u32(dataBytes);
    for (double s : samples) {
        if (recipe.bits == 8) {
            // 8-bit WAV samples are unsigned around 128: -1 maps to 1, 0 to 128 and 1 to 255.
            w.push_back(static_cast<uint8_t>(std::lround(s * 127) + 128));
        } else {
            // 16-bit samples are signed; -1 becomes -32767, written as the bytes 0x01 0x80.
            u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767))));
        }
    }
    // Only 8-bit audio with an odd sample count needs the pad byte.
    if (dataBytes & 1) w.push_back(0);  // chunks are padded to an even length
    return w;
}

}  // namespace sfx
