#pragma once
// What a level file holds, read without a window: the track grid, the flags
// the level reader lists from it, and whether the game can play the track.
// The level reader and the saved game's check share it.

#include <cstdint>
#include <string>
#include <vector>

#include "game/engine/game_state.h"

namespace vindrel {

constexpr int kLevelRecordSize = 6;
constexpr int kLevelFileSize = kTrackColumns * kTrackRows * kLevelRecordSize;  // 2880
constexpr int kTileSetColumns = 7;
constexpr int kTileSetRows = 9;

// The file of a level of the level table, in the program's folder.
std::string levelFilePath(int level);

// The track held by the first 2880 bytes (bytes missing read as zero); the
// spare column and row stay zero.
Grid<TileCell> decodeTrack(const std::vector<uint8_t>& data);

// Whether a drawn cell names a tile outside the 7 x 9 tile set.
bool tileOutsideSet(const TileCell& cell);

// The flags the level reader lists, untaken: top row first, each row from
// the left, the first eleven. `more` tells whether the track holds others.
std::vector<FlagEntry> listedFlags(const Grid<TileCell>& grid, bool* more = nullptr);

// Why the game cannot play a track: a tile it cannot paint, no road under the
// player car's start (0,0), no road cell other than that start for the enemy
// cars to start on (only on a level with enemy cars), or no flag to end a
// stage.
enum class TrackFault { None, TileOutsideSet, StartNotRoad, NoEnemyStart, NoFlag };
TrackFault trackFault(const Grid<TileCell>& grid, bool hasEnemyCars);

}  // namespace vindrel
