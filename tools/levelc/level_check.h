// Rules every shipped level keeps, shared by the level compiler (which
// refuses to write a level that breaks one) and the tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "level_format.h"

namespace levelc {

enum class Rule {
    TileOutOfRange,        // a tile outside the 7 x 9 tile set
    UnknownCellType,       // a type the engine gives no meaning
    StartNotRoad,          // the car starts on cell (0,0); it must be road
    NoFlags,               // a stage ends when its last flag is taken
    TooManyFlags,          // the flag list holds 11 entries
    TooManySpecialFlags,   // at most one special flag
    FlagUnreachable,       // a flag the car cannot drive to from (0,0)
    NotDrawnReachable,     // a not-drawn cell the car could drive onto
    NoEnemyStart,          // no road cell at all for the enemy cars
    EnemyStartNearPlayer,  // enemy cars must start in the bottom half
    EnemiesCannotChase,    // enemy cars cannot drive from their start to (0,0)
    FlagsNotSpread,        // every flag within the first screen
    FuelTooShort,          // the shortest round of the flags needs too much fuel
    // The rules below hold on levels with enemy cars, which the chase rule
    // makes unfair on some tracks.
    FlagInDeadEnd,          // the cars can patrol the only way to it
    DeadEndTooLong,         // a car that follows the player in shuts it there
    DeadEndNearEnemyStart,  // the cars stand in its way from the start
    CarsStayHome,           // the cars circle their start instead of hunting
    PassageOffLoop,         // a car standing in it parts the track in two
};

const char* ruleName(Rule rule);

struct CellPos {
    int column = 0;
    int row = 0;
    bool operator==(const CellPos&) const = default;
};

struct Problem {
    Rule rule;
    CellPos cell;  // the cell concerned, (0,0) when none in particular
    std::string message;
};

// The first screen the player sees: columns 0..9, rows 0..7.
inline constexpr int kScreenColumns = 10;
inline constexpr int kScreenRows = 8;
// A car moves 10 pixels every 37 ms: 185 ms a cell. A skid patch costs four
// one-second fuel steps. A full gauge lasts 88 seconds; a level must be
// finishable in three quarters of that, leaving room to dodge the chasers.
inline constexpr int kMsPerCell = 185;
inline constexpr int kSkidPenaltyMs = 4000;
inline constexpr int kFuelBudgetMs = 66000;
// Dead ends: at most this long, and opening at least this far (in cells an
// enemy car drives) from the enemy start.
inline constexpr int kMaxDeadEndCells = 2;
inline constexpr int kDeadEndClearance = 4;
// With the player standing anywhere away from the enemy start, the cars may
// spend at most this share of the time near their start, and may stay there
// for good from at most this share of the cells.
inline constexpr double kMaxHomeShare = 0.25;
inline constexpr double kMaxStuckShare = 0.15;
// Two levels agree on a cell outside the pillar lattice (cells with both
// coordinates odd, a wall in every maze) when both can be driven or neither.
// Levels of the game agree on at most this share of those cells: beyond it
// they read as one maze.
inline constexpr int kMaxAgreementPercent = 80;

// The cars-at-home verdict on the measured shares (level_chase.h's
// standstillChase): true when either share passes its limit.
bool carsStayHome(double homeShare, double stuckShare);

// Cells outside the pillar lattice on which `a` and `b` agree, and how many
// such cells there are.
struct Agreement {
    int same = 0;
    int cells = 0;
    bool tooAlike() const { return same * 100 > kMaxAgreementPercent * cells; }
};
Agreement trackAgreement(const Level& a, const Level& b);

bool playerCanDrive(int16_t cellType);
bool enemyCanEnter(int16_t cellType);

// First road cell from the bottom row up, each row from column 0.
std::optional<CellPos> enemyStartCell(const Level& level);

// Cells the car can drive to from (0,0) without crashing.
std::vector<bool> playerRegion(const Level& level);

// Flags in the order the game lists them: top row first, left to right.
std::vector<CellPos> flagCells(const Level& level);

// Shortest time, in ms, to take every flag from (0,0), counting skid patches;
// -1 when a flag cannot be reached.
long shortestFlagRoundMs(const Level& level);

// Every rule the level breaks; empty for a good level. Levels without enemy
// cars (bonus levels) skip the enemy rules.
std::vector<Problem> checkLevel(const Level& level, bool hasEnemies);

// The level as text rows in the source symbols, with a column ruler,
// P at the player's start and E at the enemy start.
std::string previewLevel(const Level& level);

}  // namespace levelc
