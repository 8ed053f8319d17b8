// Effects through the toolkit on any file: a WAV file is converted or refused
// with an error, never past its blocks and never into an image beyond the
// toolkit's limit; any bytes taken as a ready image are checked before a play.
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"
#include "platform/memory_block.h"
#include "platform/sound_toolkit.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::DetectRecord detect;
    platform::IdealRecord ideal;
    ideal.DigitalType = 2;  // no device: plays are checked and heard nowhere
    FUZZ_CHECK(platform::dws_Init(detect, ideal) != 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform;
    if (size == 0 || size > kMostWaveBytes + 1) return 0;
    uint8_t* file = GlobalAlloc(static_cast<uint32_t>(size));
    FUZZ_CHECK(file != nullptr);
    std::memcpy(file, data, size);

    uint32_t length = static_cast<uint32_t>(size);
    if (dws_WAV2DWD(file, length, nullptr)) {
        FUZZ_CHECK(length >= 16 && length <= kMostImageBytes);
        uint8_t* image = GlobalAlloc(length);
        FUZZ_CHECK(image != nullptr);
        uint32_t again = static_cast<uint32_t>(size);
        FUZZ_CHECK(dws_WAV2DWD(file, again, image) != 0);
        uint16_t rate = 0;
        FUZZ_CHECK(dws_DGetRateFromDWD(image, rate) != 0 && rate == 44100);
        DPlayRecord play;
        play.Image = image;
        FUZZ_CHECK(dws_DPlay(play) != 0);
        GlobalFree(image);
    } else {
        FUZZ_CHECK(dws_ErrNo() != 0);
    }

    // The same bytes as a ready image, as the game plays a file that is not a WAV.
    DPlayRecord play;
    play.Image = file;
    uint16_t rate = 0;
    const bool image = dws_DGetRateFromDWD(file, rate) != 0;
    FUZZ_CHECK(image == (dws_DPlay(play) != 0));
    GlobalFree(file);
    return 0;
}
