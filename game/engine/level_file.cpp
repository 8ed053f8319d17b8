// Reading a level file's track and judging whether it can be played.

#include "game/engine/level_file.h"

#include "platform/files.h"

namespace vindrel {

std::string levelFilePath(int level) {
    return platform::joinPath(platform::appPath(), "\\" + LevelTable[level].FileName);
}

Grid<TileCell> decodeTrack(const std::vector<uint8_t>& data) {
    platform::RecordReader in(data);
    Grid<TileCell> grid{};
    for (int r = 0; r < kTrackRows; ++r)
        for (int c = 0; c < kTrackColumns; ++c) {
            TileCell& cell = grid[c][r];
            cell.TileColumn = in.i16();
            cell.TileRow = in.i16();
            cell.CellType = in.i16();
        }
    return grid;
}

bool tileOutsideSet(const TileCell& cell) {
    // A cell that is not drawn shows no tile.
    return cell.CellType != kNotDrawn &&
           (cell.TileColumn < 0 || cell.TileColumn >= kTileSetColumns || cell.TileRow < 0 ||
            cell.TileRow >= kTileSetRows);
}

std::vector<FlagEntry> listedFlags(const Grid<TileCell>& grid, bool* more) {
    std::vector<FlagEntry> flags;
    if (more) *more = false;
    for (int r = 0; r < kTrackRows; ++r)
        for (int c = 0; c < kTrackColumns; ++c) {
            const int16_t type = grid[c][r].CellType;
            if (type != kFlag && type != kSpecialFlag) continue;
            if (flags.size() == kMaxFlags) {
                if (more) *more = true;  // the list has room for eleven
                continue;
            }
            flags.push_back({static_cast<int16_t>(c), static_cast<int16_t>(r), type, 0});
        }
    return flags;
}

TrackFault trackFault(const Grid<TileCell>& grid, bool hasEnemyCars) {
    bool enemyStart = false, flag = false;
    for (int r = 0; r < kTrackRows; ++r)
        for (int c = 0; c < kTrackColumns; ++c) {
            const TileCell& cell = grid[c][r];
            if (tileOutsideSet(cell)) return TrackFault::TileOutsideSet;
            // The enemy cars start on the first road cell from the bottom; when
            // that is the car's own start, every stage begins with a crash.
            enemyStart = enemyStart || (cell.CellType == kRoad && (c != 0 || r != 0));
            flag = flag || cell.CellType == kFlag || cell.CellType == kSpecialFlag;
        }
    if (grid[0][0].CellType != kRoad) return TrackFault::StartNotRoad;
    if (hasEnemyCars && !enemyStart) return TrackFault::NoEnemyStart;
    if (!flag) return TrackFault::NoFlag;
    return TrackFault::None;
}

}  // namespace vindrel
