#pragma once
// sndPlaySoundA: the launcher's hover and click sounds. The launcher passes a
// wave file's path (Windows style, "<folder>\ROLLOVER.WAV") and SND_ASYNC and
// relies on three things: the call returns at once while the sound plays on;
// a new sound cuts off one still playing; a file that is missing or cannot be
// played gives a short default sound instead. Without a sound device nothing
// is heard and nothing is reported.
//
// Tests install a handler that receives each call instead of the player.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

constexpr unsigned SND_ASYNC = 0x0001;

// Plays a wave file without waiting. Only asynchronous playing is offered;
// the flags are accepted as the launcher passes them. Returns false when no
// sound could be played (no device).
bool sndPlaySoundA(const char* soundName, unsigned flags);

// Opens the sound libraries on a worker thread, so the first sound does not
// wait for them. Call once the QApplication exists.
void openSoundPlayerAhead();

using SndPlaySoundHandler = std::function<void(const std::string& soundName, unsigned flags)>;
// Installs a handler that takes every call (empty: play for real again).
void setSndPlaySoundHandler(SndPlaySoundHandler handler);

namespace soundplayer {

// The format sounds are played in: 44100 Hz, signed 16-bit, stereo.
constexpr int kRate = 44100;
constexpr int kChannels = 2;

// The launcher's sounds are a blip and a click. A wave file larger than
// kMostFileBytes is not read, and one whose conversion to the playing format
// would take more than kMostConvertBytes is refused: a long sound at a very
// low rate grows thousands of times over (6 KB at 2 Hz would need gigabytes).
constexpr uint32_t kMostFileBytes = 8 * 1024 * 1024;
constexpr uint32_t kMostConvertBytes = 32 * 1024 * 1024;

// A wave file converted to the playing format, or nothing when the file is
// missing, too large, no wave file SDL can read, or refused as above.
std::vector<int16_t> loadWave(const std::string& path);
// The same for a wave file's bytes.
std::vector<int16_t> decodeWave(std::vector<uint8_t> file);

// The short sound played for a file that cannot be played.
const std::vector<int16_t>& defaultSound();

// Stops the sound and closes the device; the next call opens it again.
void close();

// Bytes still waiting to be played (0 without a device).
uint32_t queuedBytes();

}  // namespace soundplayer
}  // namespace platform
