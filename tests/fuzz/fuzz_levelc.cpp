// The level compiler on any source, and the level file codec on any bytes:
// a source that compiles makes a file that reads back the same, and a file
// that decodes encodes to the same bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "level_check.h"
#include "level_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const levelc::ParsedLevel parsed = levelc::parseLevelText(text);
    for (const auto& d : parsed.errors) (void)levelc::formatDiagnostic("fuzz.txt", d);
    if (parsed.ok()) {
        const std::vector<uint8_t> file = levelc::encodeLevel(parsed.level);
        levelc::Level back;
        std::string error;
        FUZZ_CHECK(levelc::decodeLevel(file, back, error));
        FUZZ_CHECK(back.cells == parsed.level.cells);
    }
    const std::vector<uint8_t> bytes(data, data + size);
    levelc::Level level;
    std::string error;
    if (levelc::decodeLevel(bytes, level, error)) {
        FUZZ_CHECK(levelc::encodeLevel(level) == bytes);
        for (int r = 0; r < levelc::kRows; ++r)
            for (int c = 0; c < levelc::kColumns; ++c) (void)levelc::symbolOfCell(level.at(c, r));
        (void)levelc::checkLevel(level, true);
        (void)levelc::previewLevel(level);
    }
    return 0;
}
