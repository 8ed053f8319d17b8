#include "robot.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <queue>
#include <tuple>

#include "game/controls/controls_state.h"
#include "naive.h"
#include "platform/clock.h"

namespace vindrel::robot {

namespace {

constexpr int16_t kSpaceKey = 32;
constexpr int kCells = kTrackColumns * kTrackRows;
constexpr int64_t kNever = std::numeric_limits<int64_t>::max() / 4;
constexpr int kStepsPerCell = kCellSize / 10;
constexpr int kRenderMs = 15;
// A flag is worth going for only if the car can get this far away again
// before a car blocks the way out.
constexpr int kEscapeCells = 6;
// Skid patches cost four seconds of fuel: a detour of up to that is better.
constexpr int64_t kSkidCostMs = 4000;
// Fuel kept back from the stun: seven steps a car, and some to drive on.
constexpr int kStunFuelReserve = 22 + 7 + 6;
// Patience: blocked this long, the robot takes a thinner margin, and later
// any way to a flag; so too with this few fuel columns left.
constexpr int64_t kBoldAfterMs = 5000;
constexpr int64_t kRecklessAfterMs = 15000;
constexpr int kLowFuelColumns = 12;

int cellIndex(int c, int r) {
    return r * kTrackColumns + c;
}
int columnOf(int i) {
    return i % kTrackColumns;
}
int rowOf(int i) {
    return i / kTrackColumns;
}
int16_t typeAt(int i) {
    return game.TrackGrid[columnOf(i)][rowOf(i)].CellType;
}
bool drivable(int i) {
    const int16_t t = typeAt(i);
    return t != kWall && t != kRock && t != kNotDrawn;
}
bool enemyEnters(int i) {
    const int16_t t = typeAt(i);
    return t == kRoad || t == kFlag || t == kSpecialFlag || t == kSkid;
}

constexpr std::array<std::tuple<int16_t, int, int>, 4> kMoves = {
    {{kDown, 0, 1}, {kUp, 0, -1}, {kLeft, -1, 0}, {kRight, 1, 0}}};

// Neighbour of cell i in direction dir, or -1 off the track.
int neighbour(int i, int dx, int dy) {
    const int c = columnOf(i) + dx, r = rowOf(i) + dy;
    if (c < 0 || c >= kTrackColumns || r < 0 || r >= kTrackRows) return -1;
    return cellIndex(c, r);
}

// Cells from `from` over the cells `open` accepts, in whole cells.
template <class Open>
std::array<int, kCells> distances(int from, Open open) {
    std::array<int, kCells> d;
    d.fill(-1);
    std::deque<int> q{from};
    d[from] = 0;
    while (!q.empty()) {
        const int i = q.front();
        q.pop_front();
        for (const auto& [dir, dx, dy] : kMoves) {
            const int n = neighbour(i, dx, dy);
            if (n < 0 || d[n] >= 0 || !open(n)) continue;
            d[n] = d[i] + 1;
            q.push_back(n);
        }
    }
    return d;
}

int16_t keyFor(int16_t dir) {
    switch (dir) {
        case kLeft:
            return KeyCodes[0];
        case kRight:
            return KeyCodes[1];
        case kUp:
            return KeyCodes[2];
        case kDown:
            return KeyCodes[3];
        default:
            return 0;
    }
}

class Robot {
public:
    Robot(Main_Screen& screen, const RobotOptions& options, StageResult& result)
        : screen_(screen), options_(options), r_(result), naive_(options.seed) {}

    void start() {
        start_ = platform::nowMs();
        // Every car starts on the enemy start cell; "near" it is within a
        // few cells a car can drive.
        if (game.EnemyCount > 0)
            fromEnemyStart_ =
                distances(cellIndex(game.Enemies[0].CellX, game.Enemies[0].CellY), enemyEnters);
    }
    int64_t elapsed() const { return platform::nowMs() - start_; }
    bool finished() const { return finished_; }

    void beforeTick() {
        fuelBefore_ = game.FuelLevel;
        flagsLeftBefore_ = game.FlagsLeft;
        loadsBefore_ = screen_.vars.loadCount;
        timeBefore_ = elapsed();
        r_.flagsTaken = countTaken();
    }

    void afterTick() {
        if (finished_) return;
        const bool stageOver = screen_.vars.loadCount != loadsBefore_ || game.LevelPending != 0;
        if (flagsLeftBefore_ == 1 && stageOver) {
            r_.won = true;
            r_.ms = timeBefore_;
            r_.fuelLeft = std::max(0, fuelBefore_ - 21);
            r_.flagsTaken = r_.flagsTotal;
            finished_ = true;
            return;
        }
        decide();
    }

    // Before the game-state tick: a pending crash is about to cost a car.
    // The explosion yields, and the game-state ticks that arrive meanwhile
    // re-enter: only the outermost call counts.
    void beforeLoopTick() {
        if (loopDepth_++ > 0) return;
        crashPending_ = game.CarCrashed == kOn && screen_.vars.AnimationBusy == 0 &&
                        game.GameOver == 0 && game.LevelPending == 0;
    }
    void afterLoopTick() {
        if (--loopDepth_ > 0) return;
        if (!crashPending_ || finished_) return;
        crashPending_ = false;
        ++r_.crashes;
        blockedSince_ = -1;
        guardSince_.fill(-1);
        r_.flagsTaken = countTaken();
        const bool bonus = LevelTable[r_.level].EnemyCount == 0;
        if (bonus || game.CarsLeft <= 0) {
            finished_ = true;
            r_.ms = elapsed();
        }
    }

    void timeUp() {
        r_.ms = elapsed();
        r_.flagsTaken = countTaken();
    }

    void finish() {
        r_.stacked = samples_ > 0 ? static_cast<double>(stackedSamples_) / samples_ : 0.0;
        r_.home = awaySamples_ > 0 ? static_cast<double>(homeSamples_) / awaySamples_ : 0.0;
    }

private:
    int countTaken() const {
        int n = 0;
        for (int i = 0; i <= game.LastFlagIndex && i < kMaxFlags; ++i)
            if (game.FlagList[i].Taken != 0) ++n;
        return n;
    }

    // When each cell can first be reached by some enemy car, in ms from now.
    std::array<int64_t, kCells> enemyArrival() const {
        std::array<int64_t, kCells> t;
        t.fill(kNever);
        const int interval = std::max(1, screen_.enemycar_timer.interval());
        for (int e = 0; e < game.EnemyCount; ++e) {
            const EnemyCar& car = game.Enemies[e];
            int64_t delay = 0;
            if (game.EnemyStunned[e] != 0)
                delay = std::max<int64_t>(0, (game.StunEndTick - game.TickCount + 1) * kRenderMs);
            const auto d = distances(cellIndex(car.CellX, car.CellY), enemyEnters);
            for (int i = 0; i < kCells; ++i) {
                if (d[i] < 0) continue;
                // The car may be up to two steps ahead of its cell's centre.
                const int steps = std::max(0, d[i] * kStepsPerCell - 2);
                t[i] = std::min(t[i], delay + int64_t{steps} * interval);
            }
        }
        return t;
    }

    struct Node {
        int64_t cost = kNever;
        int64_t time = kNever;
        int16_t first = 0;  // the heading that starts the way here
    };

    void decide() {
        if (game.GameRunning == 0 || screen_.vars.Paused != 0) return;
        if (options_.naive) {
            sampleStacking();
            sampleHome();
            const int16_t heading = naive_.heading();
            if (heading != 0 && heading != game.HeroDirection) press(keyFor(heading));
            return;
        }
        const int64_t now = elapsed();
        const int tick = std::max(1, screen_.Hitime2.interval());
        const int64_t cellMs = int64_t{tick} * kStepsPerCell;
        const int interval = std::max(1, screen_.enemycar_timer.interval());
        // Clear of a car: it must still be this far from a cell when the
        // player's car passes it (the cars touch within three steps).
        const int64_t margin = 3 * int64_t{interval} + cellMs;
        const auto enemyT = enemyArrival();
        sampleStacking();
        sampleHome();

        // A careful plan first. A player kept waiting takes more risk: after a
        // while a thinner margin and no way out planned, later any way at all
        // (and so too when the fuel runs low).
        const int64_t blockedFor = blockedSince_ < 0 ? 0 : now - blockedSince_;
        const bool lowFuel = game.FuelLevel - 21 < kLowFuelColumns;
        std::array<Node, kCells> nodes{};
        int target = plan(nodes, margin, true, enemyT);
        const bool blocked = target < 0 && untakenFlags() > 0;
        trackGuard(blocked, now);
        if (target < 0 && (blockedFor >= kBoldAfterMs || lowFuel)) {
            std::array<Node, kCells> bold{};
            target = plan(bold, cellMs, false, enemyT);
            if (target < 0 && (blockedFor >= kRecklessAfterMs || lowFuel)) {
                bold = {};
                target = plan(bold, -kNever, false, enemyT);
            }
            if (target >= 0) nodes = bold;
        }

        int16_t heading = 0;
        if (target >= 0) {
            heading = nodes[target].first;
        } else {
            heading = waitingHeading(nodes, enemyT);
        }
        if (heading == 0) heading = panicHeading(enemyT);
        if (std::getenv("VD_ROBOT_TRACE") && now / 1000 != lastTrace_) {
            lastTrace_ = now / 1000;
            std::fprintf(stderr, "t=%lld hero=%d,%d dir=%d->%d target=%d blocked=%lld fuel=%d",
                         (long long)now, game.HeroX, game.HeroY, game.HeroDirection, heading,
                         target, (long long)blockedFor, game.FuelLevel);
            for (int e = 0; e < game.EnemyCount; ++e)
                std::fprintf(stderr, " e%d=%d,%d d%d s%d", e, game.Enemies[e].X, game.Enemies[e].Y,
                             game.Enemies[e].Direction, game.EnemyStunned[e]);
            std::fprintf(stderr, "\n");
        }
        if (heading != 0 && heading != game.HeroDirection) press(keyFor(heading));
        maybeStun(enemyT, cellMs);
    }

    void press(int16_t key) {
        if (options_.keyLog) options_.keyLog->emplace_back(elapsed(), key);
        screen_.Form_KeyDown(key, 0);
    }

    int untakenFlags() const {
        int n = 0;
        for (int f = 0; f <= game.LastFlagIndex && f < kMaxFlags; ++f)
            if (game.FlagList[f].Taken == 0) ++n;
        return n;
    }

    // Ways from the car over cells it passes `margin` ahead of every car;
    // returns the nearest untaken flag so reached (with a way out again if
    // `wayOut` and it is not the last), or -1.
    int plan(std::array<Node, kCells>& nodes, int64_t margin, bool wayOut,
             const std::array<int64_t, kCells>& enemyT) const {
        const int tick = std::max(1, screen_.Hitime2.interval());
        const int64_t cellMs = int64_t{tick} * kStepsPerCell;
        auto unsafe = [&](int64_t t, int i) { return margin > -kNever && t + margin >= enemyT[i]; };
        using Entry = std::pair<int64_t, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
        const int hx = game.HeroX, hy = game.HeroY;
        // Where the car can be first: its cell, or the two cells it is
        // between (the one behind by reversing).
        auto addSource = [&](int c, int r, int64_t t, int16_t dir) {
            const int i = cellIndex(c, r);
            if (t > 0 && unsafe(t, i)) return;
            if (t < nodes[i].cost) {
                nodes[i] = {t, t, dir};
                open.push({t, i});
            }
        };
        const int row = cellOf(hy), col = cellOf(hx);
        if (hx % kCellSize != 0) {
            const int a = hx / kCellSize, d = hx - a * kCellSize;
            addSource(a, row, d / 10 * tick, kLeft);
            if (a + 1 < kTrackColumns) addSource(a + 1, row, (kCellSize - d) / 10 * tick, kRight);
        } else if (hy % kCellSize != 0) {
            const int a = hy / kCellSize, d = hy - a * kCellSize;
            addSource(col, a, d / 10 * tick, kUp);
            if (a + 1 < kTrackRows) addSource(col, a + 1, (kCellSize - d) / 10 * tick, kDown);
        } else {
            addSource(col, row, 0, 0);
        }
        while (!open.empty()) {
            const auto [cost, i] = open.top();
            open.pop();
            if (cost != nodes[i].cost) continue;
            for (const auto& [dir, dx, dy] : kMoves) {
                const int n = neighbour(i, dx, dy);
                if (n < 0 || !drivable(n)) continue;
                const int64_t t = nodes[i].time + cellMs;
                if (unsafe(t, n)) continue;
                const int64_t c = cost + cellMs + (typeAt(n) == kSkid ? kSkidCostMs : 0);
                if (c >= nodes[n].cost) continue;
                nodes[n] = {c, t, nodes[i].first != 0 ? nodes[i].first : dir};
                open.push({c, n});
            }
        }
        const int untaken = untakenFlags();
        int target = -1;
        for (int f = 0; f <= game.LastFlagIndex && f < kMaxFlags; ++f) {
            const FlagEntry& flag = game.FlagList[f];
            if (flag.Taken != 0) continue;
            const int i = cellIndex(flag.CellX, flag.CellY);
            if (nodes[i].cost >= kNever) continue;
            if (target >= 0 && nodes[i].cost >= nodes[target].cost) continue;
            if (wayOut && untaken > 1 && !canLeave(i, nodes[i].time, cellMs, margin, enemyT))
                continue;
            target = i;
        }
        return target;
    }

    // From flag cell `from`, reached at `t`, can the car get kEscapeCells
    // away again ahead of every car?
    bool canLeave(int from, int64_t t, int64_t cellMs, int64_t margin,
                  const std::array<int64_t, kCells>& enemyT) const {
        std::array<int, kCells> d;
        d.fill(-1);
        std::deque<int> q{from};
        d[from] = 0;
        while (!q.empty()) {
            const int i = q.front();
            q.pop_front();
            if (d[i] >= kEscapeCells) return true;
            for (const auto& [dir, dx, dy] : kMoves) {
                const int n = neighbour(i, dx, dy);
                if (n < 0 || d[n] >= 0 || !drivable(n)) continue;
                if (t + (d[i] + 1) * cellMs + margin >= enemyT[n]) continue;
                d[n] = d[i] + 1;
                q.push_back(n);
            }
        }
        return false;
    }

    // No flag is safe: wait where the cars are farthest behind, near a flag.
    int16_t waitingHeading(const std::array<Node, kCells>& nodes,
                           const std::array<int64_t, kCells>& enemyT) const {
        constexpr int64_t kEnough = 4000;
        std::array<int, kCells> flagDist;
        flagDist.fill(1000);
        for (int f = 0; f <= game.LastFlagIndex && f < kMaxFlags; ++f) {
            const FlagEntry& flag = game.FlagList[f];
            if (flag.Taken != 0) continue;
            const auto d = distances(cellIndex(flag.CellX, flag.CellY), drivable);
            for (int i = 0; i < kCells; ++i)
                if (d[i] >= 0) flagDist[i] = std::min(flagDist[i], d[i]);
        }
        int best = -1;
        std::pair<int64_t, int> bestKey{};
        for (int i = 0; i < kCells; ++i) {
            if (nodes[i].cost >= kNever || nodes[i].first == 0) continue;
            const int64_t slack = std::min(enemyT[i] - nodes[i].time, kEnough);
            const std::pair<int64_t, int> key{slack, -flagDist[i]};
            if (best < 0 || key > bestKey) {
                best = i;
                bestKey = key;
            }
        }
        return best >= 0 ? nodes[best].first : 0;
    }

    // Nowhere is safe: the move toward the cell the cars reach last.
    int16_t panicHeading(const std::array<int64_t, kCells>& enemyT) const {
        const int here = cellIndex(screen_.vars.CurrentX, screen_.vars.CurrentY);
        const bool aligned = game.HeroX % kCellSize == 0 && game.HeroY % kCellSize == 0;
        int16_t best = 0;
        int64_t bestT = -1;
        for (const auto& [dir, dx, dy] : kMoves) {
            const bool alongAxis =
                (dx != 0) == (game.HeroDirection == kLeft || game.HeroDirection == kRight);
            if (!aligned && !alongAxis) continue;
            const int n = neighbour(here, dx, dy);
            if (n < 0 || !drivable(n)) continue;
            if (enemyT[n] > bestT) {
                bestT = enemyT[n];
                best = dir;
            }
        }
        return best;
    }

    void maybeStun(const std::array<int64_t, kCells>& enemyT, int64_t cellMs) {
        if (game.StunActive != 0 || game.FuelLevel < kStunFuelReserve) return;
        const int cx = screen_.vars.CurrentX, cy = screen_.vars.CurrentY;
        if (enemyT[cellIndex(cx, cy)] > 2 * cellMs) return;
        bool inLine = false;
        for (int e = 0; e < game.EnemyCount; ++e) {
            const EnemyCar& car = game.Enemies[e];
            const int dist = std::abs(car.CellX - cx) + std::abs(car.CellY - cy);
            if ((car.CellX == cx || car.CellY == cy) && dist <= 2) inLine = true;
        }
        if (!inLine) return;
        press(kSpaceKey);
        if (game.StunActive != 0) ++r_.stuns;
    }

    // The cars move as one threat while every one of them is on one cell.
    // (On the three-car level cars 0 and 2 follow the same rule from the same
    // start, so they never part; the third counts only with them.)
    void sampleStacking() {
        if (game.EnemyCount < 2) return;
        ++samples_;
        for (int e = 1; e < game.EnemyCount; ++e)
            if (game.Enemies[e].CellX != game.Enemies[0].CellX ||
                game.Enemies[e].CellY != game.Enemies[0].CellY)
                return;
        ++stackedSamples_;
    }

    // With the player's car away from the enemy start, are the cars all
    // still near it?
    void sampleHome() {
        if (game.EnemyCount < 1) return;
        const int player = fromEnemyStart_[cellIndex(screen_.vars.CurrentX, screen_.vars.CurrentY)];
        if (player >= 0 && player <= 2 * kHomeCells) return;
        ++awaySamples_;
        for (int e = 0; e < game.EnemyCount; ++e) {
            const int k = fromEnemyStart_[cellIndex(game.Enemies[e].CellX, game.Enemies[e].CellY)];
            if (k < 0 || k > kHomeCells) return;
        }
        ++homeSamples_;
    }

    // A wait with no safe flag while every car stays near one untaken flag.
    void trackGuard(bool blocked, int64_t now) {
        if (!blocked) {
            blockedSince_ = -1;
            guardSince_.fill(-1);
            return;
        }
        if (blockedSince_ < 0) blockedSince_ = now;
        r_.longestBlockedMs = std::max(r_.longestBlockedMs, now - blockedSince_);
        for (int f = 0; f <= game.LastFlagIndex && f < kMaxFlags; ++f) {
            const FlagEntry& flag = game.FlagList[f];
            // Every car near the flag, the player's car kept farther off.
            bool near = flag.Taken == 0 && game.EnemyCount > 0;
            if (near) {
                const auto d = distances(cellIndex(flag.CellX, flag.CellY), enemyEnters);
                for (int e = 0; e < game.EnemyCount; ++e) {
                    const int k = d[cellIndex(game.Enemies[e].CellX, game.Enemies[e].CellY)];
                    if (k < 0 || k > kGuardCells) near = false;
                }
                const auto p = distances(cellIndex(flag.CellX, flag.CellY), drivable);
                const int k = p[cellIndex(screen_.vars.CurrentX, screen_.vars.CurrentY)];
                if (k >= 0 && k <= kGuardCells) near = false;
            }
            if (!near) {
                guardSince_[f] = -1;
                continue;
            }
            if (guardSince_[f] < 0) guardSince_[f] = now;
            if (now - guardSince_[f] >= options_.guardMs && !r_.guarded) {
                r_.guarded = true;
                r_.guardedFlag =
                    "(" + std::to_string(flag.CellX) + "," + std::to_string(flag.CellY) + ")";
            }
        }
    }

    static constexpr int kGuardCells = 8;
    static constexpr int kHomeCells = 3;

    Main_Screen& screen_;
    const RobotOptions& options_;
    StageResult& r_;
    NaivePlayer naive_;
    int64_t start_ = 0;
    bool finished_ = false;
    int16_t fuelBefore_ = 0, flagsLeftBefore_ = 0;
    uint32_t loadsBefore_ = 0;
    int64_t timeBefore_ = 0;
    bool crashPending_ = false;
    int loopDepth_ = 0;
    int64_t samples_ = 0, stackedSamples_ = 0;
    int64_t awaySamples_ = 0, homeSamples_ = 0;
    std::array<int, kCells> fromEnemyStart_ = [] {
        std::array<int, kCells> a;
        a.fill(-1);
        return a;
    }();
    int64_t blockedSince_ = -1;
    int64_t lastTrace_ = -1;
    std::array<int64_t, kMaxFlags> guardSince_ = [] {
        std::array<int64_t, kMaxFlags> a;
        a.fill(-1);
        return a;
    }();
};

}  // namespace

StageResult playStage(Main_Screen& screen, int level, int stage, const RobotOptions& options) {
    StageResult r;
    r.level = level;
    r.stage = stage;
    game.Score = 0;
    game.ExtraCarStep = 1;
    game.CarsLeft = static_cast<int16_t>(options.cars);
    game.GameOver = 0;
    game.LevelPending = 0;
    game.CarCrashed = 0;
    game.TankMode = game.NuclearMode = game.SnailMode = game.JeepMode = 0;
    screen.vars.GameWon = 0;
    game.CurrentLevel = static_cast<int16_t>(level);
    game.CurrentStage = static_cast<int16_t>(stage);

    Robot robot(screen, options, r);
    const auto player = screen.Hitime2.onTimer;
    const auto loop = screen.Game_Loop.onTimer;
    const auto fuel = screen.Timer2.onTimer;
    screen.Hitime2.onTimer = [&] {
        robot.beforeTick();
        screen.Hitime2_Timer();
        robot.afterTick();
    };
    screen.Game_Loop.onTimer = [&] {
        robot.beforeLoopTick();
        screen.Game_Loop_Timer();
        robot.afterLoopTick();
    };
    screen.Timer2.onTimer = [&] { screen.Timer2_Timer(); };

    screen.Load_Level_Data();
    r.flagsTotal = game.LastFlagIndex + 1;
    robot.start();
    robot.beforeTick();
    robot.afterTick();
    while (!robot.finished() && robot.elapsed() < options.timeLimitMs)
        platform::virtualclock::advance(37);
    if (!robot.finished()) robot.timeUp();
    robot.finish();

    screen.stop_game();
    screen.Game_Loop.setEnabled(false);
    screen.Hitime2.onTimer = player;
    screen.Game_Loop.onTimer = loop;
    screen.Timer2.onTimer = fuel;
    return r;
}

double difficulty(const StageResult& r) {
    return static_cast<double>(r.ms) / 1000.0 + 15.0 * r.crashes;
}

std::string reportHeader() {
    return "level file          stage result   time  crashes flags  fuel  stuns stacked  home  "
           "blocked guard";
}

std::string reportLine(const StageResult& r) {
    const std::string file = LevelTable[r.level].FileName;
    const bool bonus = LevelTable[r.level].EnemyCount == 0;
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "%5d %-13s %5s %-6s %6.1fs %7d %2d/%-2d %5d %6d %6.0f%% %4.0f%% %7.1fs %s",
                  r.level, file.c_str(), bonus ? "B" : std::to_string(r.stage).c_str(),
                  r.won ? "won" : "LOST", static_cast<double>(r.ms) / 1000.0, r.crashes,
                  r.flagsTaken, r.flagsTotal, r.fuelLeft, r.stuns, r.stacked * 100.0,
                  r.home * 100.0, static_cast<double>(r.longestBlockedMs) / 1000.0,
                  r.guarded ? ("yes " + r.guardedFlag).c_str() : "no");
    return buf;
}

}  // namespace vindrel::robot
