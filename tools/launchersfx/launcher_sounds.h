#pragma once
// The launcher's two sounds, synthesised: a rising blip when the pointer
// comes onto a tile or button, and a short click when one is pressed. Both
// are 16-bit mono wave files at 22050 Hz, the same bytes on every build.

#include <cstdint>
#include <string>
#include <vector>

namespace launchersfx {

struct Wave {
    int rate = 22050;
    std::vector<int16_t> samples;  // mono
};

// A RIFF/WAVE file of 16-bit mono PCM.
std::vector<uint8_t> encodeWav(const Wave& wave);

// "ROLLOVER.WAV": 90 ms, a soft sine glide from 520 Hz up to 1560 Hz.
Wave rolloverSound();
// "BUTCLICK.WAV": 60 ms, a bright tick over a short low knock.
Wave clickSound();

// Writes both files into a folder; false when one cannot be written.
bool writeLauncherSounds(const std::string& folder);

}  // namespace launchersfx
