#pragma once
// The engine's state: plain records and the module-level variables that live
// as long as the process. A new game and each level or stage load reset them
// in place; `game = {}` gives a test a fresh process's state.

#include <array>
#include <cstdint>
#include <string>

namespace vindrel {

// Track geometry.
constexpr int kTrackColumns = 20;
constexpr int kTrackRows = 24;
constexpr int kCellSize = 50;
constexpr int kTrackWidth = kTrackColumns * kCellSize;  // 1000
constexpr int kTrackHeight = kTrackRows * kCellSize;    // 1200
constexpr int kViewWidth = 500;
constexpr int kViewHeight = 400;
constexpr int kRadarCell = 5;
constexpr int kCarWidth = 48;
constexpr int kCarHeight = 40;
constexpr int kLastLevel = 25;
constexpr int kMaxFlags = 11;

// Switches: -1 on, 0 off; any non-zero value counts as on.
constexpr int16_t kOn = -1;
constexpr int16_t kOff = 0;

// Direction codes; the same number is a car sprite's frame.
enum Direction : int16_t { kNone = 0, kDown = 1, kUp = 2, kLeft = 3, kRight = 4 };

// Cell types.
enum CellTypeCode : int16_t {
    kRoad = 1,
    kWall = 2,
    kFlag = 4,
    kSpecialFlag = 6,
    kRock = 8,
    kSkid = 12,
    kNotDrawn = 16,
};

// The cell of a track position: position / 50 rounded to the nearest whole
// number (positions are multiples of 10, so no half arises).
constexpr int16_t cellOf(int position) {
    return static_cast<int16_t>((position + (position >= 0 ? 25 : -25)) / kCellSize);
}

struct TileCell {
    int16_t TileColumn = 0;
    int16_t TileRow = 0;
    int16_t CellType = 0;
};

struct FlagEntry {
    int16_t CellX = 0;
    int16_t CellY = 0;
    int16_t CellType = 0;
    int16_t Taken = 0;
};

struct EnemyCar {
    int16_t CellX = 0;
    int16_t CellY = 0;
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Direction = 0;
    int16_t Preferred1 = 0;
    int16_t Preferred2 = 0;
};

struct LevelRecord {
    std::string FileName;
    int16_t EnemyCount = 0;
    int16_t Interval1 = 0;
    int16_t Interval2 = 0;
    int16_t Interval3 = 0;
};

// Grids are indexed (column, row) with one spare column and row, as declared.
template <class T>
using Grid = std::array<std::array<T, kTrackRows + 1>, kTrackColumns + 1>;

struct GameState {
    int16_t CurrentLevel = 0;
    int16_t CurrentStage = 0;
    int32_t Score = 0;
    int16_t CarsLeft = 0;
    int32_t ExtraCarStep = 0;
    int16_t GameRunning = 0;
    int16_t GameOver = 0;
    int16_t LevelPending = 0;
    int16_t CarCrashed = 0;
    std::array<FlagEntry, kMaxFlags> FlagList{};
    int16_t FlagCount = 0;
    int16_t LastFlagIndex = 0;
    int16_t FlagsLeft = 0;
    int16_t FlagsTaken = 0;
    int16_t DoubleScore = 0;
    Grid<TileCell> TrackGrid{};
    Grid<int16_t> track_array_path{};
    std::string LevelFilePath;
    int16_t HeroX = 0, HeroY = 0;
    int16_t LastHeroX = 0, LastHeroY = 0;
    int16_t ScrollX = 0, ScrollY = 0;
    int16_t HeroDirection = 0;
    std::array<EnemyCar, 9> Enemies{};
    int16_t EnemyCount = 0;
    int16_t EnemyInterval = 0;
    int16_t EnemySpeedClass = 0;
    int16_t FuelLevel = 0;
    int16_t StunActive = 0;
    std::array<int16_t, 11> EnemyStunned{};
    int32_t StunEndTick = 0;
    int32_t TickCount = 0;
    // Cheat switches.
    int16_t TankMode = 0;
    int16_t NuclearMode = 0;
    int16_t SnailMode = 0;
    int16_t JeepMode = 0;
};

extern GameState game;

// Points and extra cars. The score stops at the largest 32-bit value instead
// of wrapping round, and the extra-car threshold is counted in 64 bits, so no
// score and no step (saved or played) can overflow them.
constexpr int32_t kExtraCarPoints = 30000;
int32_t addedPoints(int32_t score, int32_t points);
// An extra car is due while the score has reached ExtraCarStep x 30000.
bool extraCarDue(int32_t score, int32_t extraCarStep);
// The cars stop at the largest 16-bit count instead of wrapping round to a
// negative count that no crash could bring to 0.
constexpr int16_t kMostCars = 32767;
int16_t addedCar(int16_t cars);

// Row 0 is never used; rows 1..25 are filled by the playing screen's load.
extern std::array<LevelRecord, kLastLevel + 1> LevelTable;
void fillLevelTable();

}  // namespace vindrel
