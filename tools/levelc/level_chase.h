// What the enemy cars can make of a track: the dead ends a car can close
// behind the player, and where the cars go while the player stands still.
// Plain C++ so the level compiler can refuse a track that invites either.
#pragma once

#include <vector>

#include "level_check.h"
#include "level_format.h"

namespace levelc {

// A dead end: cells off every loop of the track, hanging from one cell that
// lies on a loop (its mouth). A car that follows the player in shuts it.
struct DeadEnd {
    std::vector<CellPos> cells;
    CellPos mouth;         // the loop cell it opens from
    int length = 0;        // cells from the mouth to its far end
    bool hasMouth = true;  // false when the whole track is without a loop
};

// Every dead end of the cells the car can drive to from (0,0).
std::vector<DeadEnd> deadEnds(const Level& level);

// A passage between two neighbouring cells of the track that lies on no loop
// (a bridge of the track's graph): a car standing in it parts the track in
// two, and a player on the far side cannot get past it.
struct Link {
    CellPos near;    // the side nearer (0,0) as the search went
    CellPos far;     // the side it leads to
    int cutOff = 0;  // cells on the smaller side once it is closed
};

// The links of every cell the player can drive to from (0,0) or the cars
// from their start (rocks, walls and not-drawn cells closed), in the order
// a depth-first walk from (0,0) closes them.
std::vector<Link> singleLinks(const Level& level);

// Cells, in whole cells, from `from` over cells an enemy car may enter; -1
// where it cannot go.
std::vector<int> enemyDistances(const Level& level, CellPos from);

// One enemy car's moves under the game's chase rule, with the player's car
// standing on one cell and leaving no trail. Without a trail every car of a
// level follows the same rule from the same start, so one car stands for all.
struct StandstillChase {
    double homeShare = 0;   // mean share of time the car spends near its start
    double stuckShare = 0;  // share of player cells from which it never leaves there
    int playerCells = 0;    // player cells counted (away from the enemy start)
};

// Enemy ticks simulated for each cell the player may stand on, and the
// radius of "near the start" in cells. The player counts as elsewhere when
// it stands more than twice that radius from the start.
inline constexpr int kStandstillTicks = 400;
inline constexpr int kHomeCells = 3;

StandstillChase standstillChase(const Level& level);

// The car's cells tick by tick (at most `ticks`, fewer once it reaches the
// player), from the enemy start with the player standing on `player`.
std::vector<CellPos> chaseTrack(const Level& level, CellPos player, int ticks);

}  // namespace levelc
