#pragma once
// The saved game: one record of 110 bytes in "\savegame.vd" in the data
// folder, and the two procedures that write and offer it, on a given game
// state and screen variables so they run without a window. The playing
// screen's SaveGame and RestoreGame hand them the engine's state.

#include <cstdint>
#include <string>
#include <vector>

#include "game/engine/main_screen.h"

namespace vindrel {

constexpr int kSaveRecordLength = 110;

// Little-endian, fields one after another with no gaps.
std::vector<uint8_t> packSaveRecord(const SaveRecord& r);
// Reads the first 110 bytes; a shorter buffer leaves the missing fields 0.
SaveRecord unpackSaveRecord(const std::vector<uint8_t>& bytes);

// Whether the game could have written the record: level and stage in range,
// a stage with 1 to 11 flags on the track, counters that agree with them, a score and extra-car
// step that play could reach together, and no more cars than that step allows. The loaders take the
// level, stage and flag index as indexes, and a stage whose counters disagree with its flags never
// ends.
bool saveRecordUsable(const SaveRecord& r);

// The most cars a game can hold at an extra-car step.
int32_t mostCars(int32_t extraCarStep);

// Whether the record's flags (entries 0 to LastFlagIndex of a usable record)
// are the flags the level reader lists from its level's track, each of its
// kind, in any order: only these stand where the car can take them.
bool savedFlagsFitTrack(const SaveRecord& r, const Grid<TileCell>& track);

// What a save writes into the record from the game state.
void fillSaveRecord(SaveRecord& r, const GameState& g);

// The saved game's file, and where a damaged one is put aside.
std::string saveGamePath();
std::string damagedSaveGamePath();

namespace savedgame {

void SaveGame(GameState& g, ScreenVars& vars);
void RestoreGame(GameState& g, ScreenVars& vars);

}  // namespace savedgame
}  // namespace vindrel
