// The level file: 480 records of 6 bytes, one per cell, row by row from the
// top row, each row from column 0 to 19. A record holds three little-endian
// 16-bit signed numbers: the tile's column and row in the tile set and the
// cell type. Plain C++ so the compiler runs at build time without Qt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace levelc {

inline constexpr int kColumns = 20;
inline constexpr int kRows = 24;
inline constexpr int kCellCount = kColumns * kRows;
inline constexpr int kRecordSize = 6;
inline constexpr int kFileSize = kCellCount * kRecordSize;
inline constexpr int kTileSetColumns = 7;
inline constexpr int kTileSetRows = 9;
inline constexpr int kMaxFlags = 11;

// The four neighbours of a cell (right, left, down, up) and the grid's index.
inline constexpr int kDx[4] = {1, -1, 0, 0};
inline constexpr int kDy[4] = {0, 0, 1, -1};

inline bool inside(int column, int row) {
    return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}
inline int indexOf(int column, int row) {
    return row * kColumns + column;
}

// Cell types as the engine treats them.
namespace cell {
inline constexpr int16_t kRoad = 1;
inline constexpr int16_t kWall = 2;
inline constexpr int16_t kFlag = 4;
inline constexpr int16_t kSpecialFlag = 6;
inline constexpr int16_t kRock = 8;
inline constexpr int16_t kSkid = 12;
inline constexpr int16_t kNotDrawn = 16;
}  // namespace cell

struct TileCell {
    int16_t tileColumn = 0;
    int16_t tileRow = 0;
    int16_t cellType = 0;
    bool operator==(const TileCell&) const = default;
};

struct Level {
    std::array<TileCell, kCellCount> cells{};

    TileCell& at(int column, int row) { return cells[row * kColumns + column]; }
    const TileCell& at(int column, int row) const { return cells[row * kColumns + column]; }
};

std::vector<uint8_t> encodeLevel(const Level& level);
// Fails (with a reason in `error`) unless `bytes` is exactly one level file.
bool decodeLevel(const std::vector<uint8_t>& bytes, Level& level, std::string& error);

bool readLevelFile(const std::string& path, Level& level, std::string& error);
bool writeLevelFile(const std::string& path, const Level& level, std::string& error);

}  // namespace levelc
