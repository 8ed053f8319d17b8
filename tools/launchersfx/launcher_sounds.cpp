/*
 * Synthesises two short mono sounds as 16-bit samples and packs them into RIFF/WAVE bytes.
 * writeLauncherSounds builds both waves, then encodes and writes each file in turn, stopping at
 * the first one that fails. Sample generation uses fixed formulas and a fixed noise seed, so its
 * output does not vary.
 */
#include "launcher_sounds.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace launchersfx {

namespace {

// Low byte first, the little-endian order that WAVE fields use.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

int16_t toSample(double v) {
    // Clamped first, so 1.0 becomes 32767 and -1.0 becomes -32767.
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<int16_t>(std::lround(v * 32767.0));
}

// Attack and release in samples, so a sound starts and stops without a pop.
double envelope(int i, int count, int attack, int release) {
    // Linear ramps: with an attack of 110, sample 55 gets 0.5; the last sample gets 0. The attack
    // and release together must not exceed the count (1010 of 1984 and 208 of 1323 here).
    if (i < attack) return static_cast<double>(i) / attack;
    if (i >= count - release) return static_cast<double>(count - 1 - i) / release;
    return 1.0;
}

}  // namespace

std::vector<uint8_t> encodeWav(const Wave& wave) {
    // Two bytes per sample; the 44-byte header precedes them, and the RIFF size field is the file
    // size less 8.
    const uint32_t dataBytes = static_cast<uint32_t>(wave.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(wave.rate));
    put32(out, static_cast<uint32_t>(wave.rate) * 2);  // bytes a second
    put16(out, 2);                                     // bytes a frame
    put16(out, 16);                                    // bits a sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : wave.samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

Wave rolloverSound() {
    Wave w;
    // 22050 * 90 / 1000 gives 1984 samples.
    const int count = w.rate * 90 / 1000;
    w.samples.resize(static_cast<size_t>(count));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;
        const double freq = 520.0 * std::pow(3.0, t);  // one and a half octaves up
        // Phase is accumulated rather than computed from t, so the wave stays continuous while its
        // frequency rises.
        phase += 2 * M_PI * freq / w.rate;
        // A second harmonic at 0.3; the peak of 1.3 times 0.45 stays under full scale.
        const double v = std::sin(phase) + 0.3 * std::sin(2 * phase);
        w.samples[static_cast<size_t>(i)] = toSample(0.45 * envelope(i, count, 110, 900) * v);
    }
    return w;
}

Wave clickSound() {
    Wave w;
    const int count = w.rate * 60 / 1000;
    w.samples.resize(static_cast<size_t>(count));
    uint32_t noise = 0x1234567u;  // a fixed seed: the same click on every build
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / w.rate;
        noise = noise * 1664525u + 1013904223u;
        // The top 24 bits give noise from -1 up to just under 1.
        const double white = static_cast<double>(noise >> 8) / (1u << 24) * 2.0 - 1.0;
        const double tick =
            std::exp(-t * 220.0) * (0.6 * std::sin(2 * M_PI * 2400.0 * t) + 0.4 * white);
        const double knock = std::exp(-t * 60.0) * std::sin(2 * M_PI * 170.0 * t);
        w.samples[static_cast<size_t>(i)] =
            toSample(0.55 * envelope(i, count, 8, 200) * (tick + 0.8 * knock));
    }
    return w;
}

bool writeLauncherSounds(const std::string& folder) {
    const struct {
        const char* name;
        Wave wave;
    } files[] = {{"ROLLOVER.WAV", rolloverSound()}, {"BUTCLICK.WAV", clickSound()}};
    for (const auto& f : files) {
        const std::vector<uint8_t> bytes = encodeWav(f.wave);
        // Existing files of the same name are overwritten.
        std::ofstream out(folder + "/" + f.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // The stream state catches a failed open as well as a failed write; a file written before
        // the failure stays in place.
        if (!out) return false;
    }
    return true;
}

}  // namespace launchersfx
