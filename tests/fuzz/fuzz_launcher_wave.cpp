// The launcher's sounds on any file: a wave file is converted to the playing
// format or refused, never into more than the player's limit, and SDL never
// gets a length it cannot hold (a sanitizer or the fuzzer's memory limit
// would stop on it).
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "platform/snd_play_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace sp = platform::soundplayer;
    if (size > sp::kMostFileBytes + 1) return 0;
    const std::vector<int16_t> samples = sp::decodeWave(std::vector<uint8_t>(data, data + size));
    FUZZ_CHECK(samples.size() * sizeof(int16_t) <= sp::kMostConvertBytes);
    if (size > sp::kMostFileBytes) FUZZ_CHECK(samples.empty());
    return 0;
}
