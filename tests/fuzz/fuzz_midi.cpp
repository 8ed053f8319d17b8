// Songs through the toolkit's check on any file: the check ends on every
// input and never reads outside it, and what it accepts ends in an end of
// track inside the file.
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "platform/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    if (platform::isWellFormedMidi(bytes)) {
        FUZZ_CHECK(size >= 14 + 12);  // a header and one track with its end
        FUZZ_CHECK(bytes[size - 3] == 0xFF && bytes[size - 2] == 0x2F && bytes[size - 1] == 0);
        // A song cut anywhere is refused.
        for (size_t cut : {size - 1, size / 2, size_t{14}}) {
            const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
            FUZZ_CHECK(!platform::isWellFormedMidi(part));
        }
    }
    return 0;
}
