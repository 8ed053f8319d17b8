/*
 * Converts a Level to and from its fixed-size byte image and reads or writes it as a file.
 * encodeLevel writes each cell's three fields as little-endian 16-bit values in the order of
 * level.cells, and decodeLevel reverses this only when the byte count matches exactly.
 * readLevelFile and writeLevelFile wrap the two with file input and output, and prefix the path to
 * any error.
 */
#include "level_format.h"

#include <fstream>
#include <iterator>

namespace levelc {

namespace {

// The low byte goes first, and negative values keep their two's-complement bits, so -2 becomes
// 0xFFFE and is written as FE FF.
void putInt16(std::vector<uint8_t>& out, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    out.push_back(static_cast<uint8_t>(bits & 0xFF));
    out.push_back(static_cast<uint8_t>(bits >> 8));
}

// Rebuilds the value from two bytes, low byte first, then reinterprets it as signed, so FE FF
// reads back as -2.
int16_t getInt16(const std::vector<uint8_t>& in, size_t offset) {
    return static_cast<int16_t>(static_cast<uint16_t>(in[offset] | (in[offset + 1] << 8)));
}

}  // namespace

std::vector<uint8_t> encodeLevel(const Level& level) {
    std::vector<uint8_t> out;
    out.reserve(kFileSize);
    for (const TileCell& c : level.cells) {
        putInt16(out, c.tileColumn);
        putInt16(out, c.tileRow);
        putInt16(out, c.cellType);
    }
    return out;
}

bool decodeLevel(const std::vector<uint8_t>& bytes, Level& level, std::string& error) {
    // Truncated or padded input is refused before any cell is touched, so a failed decode leaves
    // level unchanged.
    if (bytes.size() != static_cast<size_t>(kFileSize)) {
        error = "level file has " + std::to_string(bytes.size()) + " bytes, expected " +
                std::to_string(kFileSize);
        return false;
    }
    for (int i = 0; i < kCellCount; ++i) {
        // Cell i starts at i times 6, so column 1 of row 1 (cell 21) starts at byte 126.
        const size_t offset = static_cast<size_t>(i) * kRecordSize;
        level.cells[i] = {getInt16(bytes, offset), getInt16(bytes, offset + 2),
                          getInt16(bytes, offset + 4)};
    }
    return true;
}

bool readLevelFile(const std::string& path, Level& level, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (!decodeLevel(bytes, level, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool writeLevelFile(const std::string& path, const Level& level, std::string& error) {
    const std::vector<uint8_t> bytes = encodeLevel(level);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A stream that failed to open skips the write, so the single check below reports both open
    // and write failures.
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!out) {
        error = path + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace levelc
