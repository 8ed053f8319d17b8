#pragma once
// A playing robot for the real playing screen under the virtual clock. It
// plays one stage the way a careful player would: it sees the track, the
// flags and the enemy cars on the screen, presses only the player's keys
// (the four steering keys and Space) through the window's key handler, and
// decides again after every move of the car. No cheat mode is switched on.
//
// Its route: the nearest untaken flag it can reach before any enemy car can
// reach the cells on the way (and leave again), else a waiting place as far
// ahead of the cars as it can find. It stuns a car in line that is about to
// catch it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/engine/main_screen.h"

namespace vindrel::robot {

struct StageResult {
    int level = 0;
    int stage = 0;
    bool won = false;
    int64_t ms = 0;      // virtual time from the load to the last flag (or the end)
    int crashes = 0;     // cars lost (on a bonus level: the one try ended)
    int flagsTaken = 0;  // flags taken (of flagsTotal)
    int flagsTotal = 0;
    int fuelLeft = 0;    // gauge columns left at the last flag (88 full; a crash refills)
    int stuns = 0;       // Space presses that stunned a car
    double stacked = 0;  // share of the player's moves with every car on one cell
    double home = 0;     // share of the moves made away from the enemy start with every car near it
    int64_t longestBlockedMs = 0;  // longest wait with no safe way to a flag
    bool guarded = false;          // the cars kept a flag out of reach in a loop
    std::string guardedFlag;       // "(c,r)" of that flag
};

// The cars hunt: while the player's car is away from their start, they are
// all still near it for at most this share of a stage.
inline constexpr double kMaxHome = 0.3;

struct RobotOptions {
    int cars = 5;  // cars for the stage; lost when all are gone
    int64_t timeLimitMs = 240000;
    // A wait this long with the cars circling one flag counts as a guard.
    int64_t guardMs = 12000;
    // When set, every key the robot presses, with its time from the load.
    std::vector<std::pair<int64_t, int16_t>>* keyLog = nullptr;
    // Play as the naive player (naive.h) instead, its choices drawn from `seed`.
    bool naive = false;
    uint32_t seed = 0;
};

// Loads `level` at `stage` on `screen` as a level jump would (a fresh score,
// `options.cars` cars), with the fuel timer draining, and plays it until the
// stage is finished, the cars are gone or the time limit has passed. The
// screen's timers are stopped again before it returns.
StageResult playStage(Main_Screen& screen, int level, int stage, const RobotOptions& options = {});

// How hard a stage was for the robot, in seconds: its time, and a quarter
// of a minute for each car lost.
double difficulty(const StageResult& r);

// One line of the report table, and its header.
std::string reportHeader();
std::string reportLine(const StageResult& r);

}  // namespace vindrel::robot
