/*
 * Measures what enemy cars can do on a level's track. enemyDistances runs a breadth-first search
 * over cells a car may enter. deadEnds strips loose ends of the player's region, and singleLinks
 * finds the track's bridges with an iterative low-link walk. chaseTrack replays the game's own
 * enemy steering on a GameState built from the level. standstillChase ties these together: for
 * each player cell it runs one chase, judged against distances from the enemy start. Every
 * per-cell grid is a flat vector of kCellCount entries addressed through indexOf.
 */
#include "level_chase.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>

#include "game/engine/enemy_cars.h"

namespace levelc {

namespace {

// The game's state holding the level's track, for the game's enemy rule.
vindrel::GameState stateOf(const Level& level) {
    // Only each track cell's CellType is filled in from the level; TrackGrid is indexed
    // [column][row], the same order as level.at's arguments.
    vindrel::GameState g;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) g.TrackGrid[c][r].CellType = level.at(c, r).cellType;
    return g;
}

// Compares the car's position with the player cell scaled by kCellSize, allowing a wider gap
// across (38) than down (30); both bounds are strict.
bool touches(const vindrel::EnemyCar& car, CellPos player) {
    return std::abs(car.X - player.column * vindrel::kCellSize) < 38 &&
           std::abs(car.Y - player.row * vindrel::kCellSize) < 30;
}

// One car from `start` under the game's enemy tick, without a trail to
// follow, the player standing on `player`.
std::vector<CellPos> chaseTrack(vindrel::GameState& g, CellPos start, CellPos player, int ticks) {
    std::vector<CellPos> cells;
    // Slot 0 is the only car simulated, and it is reset on every call, so standstillChase can run
    // many chases in turn on one GameState.
    vindrel::EnemyCar& car = g.Enemies[0];
    car = {};
    car.CellX = static_cast<int16_t>(start.column);
    car.CellY = static_cast<int16_t>(start.row);
    car.X = static_cast<int16_t>(start.column * vindrel::kCellSize);
    car.Y = static_cast<int16_t>(start.row * vindrel::kCellSize);
    // A fixed starting direction makes every run from the same start begin alike, so results
    // depend only on the player cell.
    car.Direction = vindrel::kLeft;
    for (int t = 0; t < ticks; ++t) {
        // steer followed by update_direction for car index 0 makes one enemy tick; the cell
        // recorded is where the car stands after that tick.
        vindrel::enemies::steer(g, car, 0, static_cast<int16_t>(player.column),
                                static_cast<int16_t>(player.row));
        vindrel::enemies::update_direction(g, car.Direction, 0);
        cells.push_back({car.CellX, car.CellY});
        // The touching tick is recorded before stopping, so a track shorter than `ticks` means the
        // car reached the player; standstillChase relies on this.
        if (touches(car, player)) break;
    }
    return cells;
}

}  // namespace

// Every step costs one, so a cell's first visit gives its shortest distance. When `from` itself
// cannot be entered (a wall, say), every entry stays -1.
std::vector<int> enemyDistances(const Level& level, CellPos from) {
    std::vector<int> d(kCellCount, -1);
    if (!enemyCanEnter(level.at(from.column, from.row).cellType)) return d;
    std::deque<CellPos> queue{from};
    d[indexOf(from.column, from.row)] = 0;
    while (!queue.empty()) {
        const CellPos p = queue.front();
        queue.pop_front();
        for (int k = 0; k < 4; ++k) {
            const int c = p.column + kDx[k], r = p.row + kDy[k];
            // A distance of 0 or more doubles as the visited mark, so no cell is queued twice.
            if (!inside(c, r) || d[indexOf(c, r)] >= 0 || !enemyCanEnter(level.at(c, r).cellType))
                continue;
            d[indexOf(c, r)] = d[indexOf(p.column, p.row)] + 1;
            queue.push_back({c, r});
        }
    }
    return d;
}

// Example: three cells in a row hanging off a loop. The far cell has degree 1 and gets round 1;
// its neighbour drops to degree 1 and gets round 2; the next gets round 3. The loop cell falls
// from 3 to 2 and keeps round 0. That makes one dead end of length 3 with the loop cell as its
// mouth.
std::vector<DeadEnd> deadEnds(const Level& level) {
    const std::vector<bool> region = playerRegion(level);
    auto open = [&](int c, int r) { return inside(c, r) && region[indexOf(c, r)]; };
    // Strip the track's loose ends one round at a time: what is left lies on
    // loops, and the round a cell goes in is its distance from the far end.
    std::vector<int> degree(kCellCount, 0), round(kCellCount, 0);
    std::deque<CellPos> leaves;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            if (!open(c, r)) continue;
            // Only neighbours inside the player region count, so an isolated cell has degree 0 and
            // is a leaf as well.
            for (int k = 0; k < 4; ++k) degree[indexOf(c, r)] += open(c + kDx[k], r + kDy[k]);
            if (degree[indexOf(c, r)] <= 1) {
                round[indexOf(c, r)] = 1;
                leaves.push_back({c, r});
            }
        }
    while (!leaves.empty()) {
        const CellPos p = leaves.front();
        leaves.pop_front();
        for (int k = 0; k < 4; ++k) {
            const int c = p.column + kDx[k], r = p.row + kDy[k];
            // Cells already peeled are left alone, so each peeled cell lowers the degree of each
            // unpeeled neighbour exactly once.
            if (!open(c, r) || round[indexOf(c, r)] != 0) continue;
            if (--degree[indexOf(c, r)] <= 1) {
                round[indexOf(c, r)] = round[indexOf(p.column, p.row)] + 1;
                leaves.push_back({c, r});
            }
        }
    }

    std::vector<DeadEnd> ends;
    std::vector<bool> seen(kCellCount, false);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Connected peeled cells are gathered into one dead end by a breadth-first search over
            // peeled cells; a neighbour with round 0 is a loop cell and becomes the mouth. If
            // every cell is peeled, hasMouth stays false.
            if (!open(c, r) || round[indexOf(c, r)] == 0 || seen[indexOf(c, r)]) continue;
            DeadEnd end;
            end.hasMouth = false;
            std::deque<CellPos> queue{{c, r}};
            seen[indexOf(c, r)] = true;
            while (!queue.empty()) {
                const CellPos p = queue.front();
                queue.pop_front();
                end.cells.push_back(p);
                // The round grows toward the mouth, so the maximum is the round of the cell beside
                // the mouth: 3 in the example above.
                end.length = std::max(end.length, round[indexOf(p.column, p.row)]);
                for (int k = 0; k < 4; ++k) {
                    const int nc = p.column + kDx[k], nr = p.row + kDy[k];
                    if (!open(nc, nr)) continue;
                    if (round[indexOf(nc, nr)] == 0) {
                        end.mouth = {nc, nr};
                        end.hasMouth = true;
                    } else if (!seen[indexOf(nc, nr)]) {
                        seen[indexOf(nc, nr)] = true;
                        queue.push_back({nc, nr});
                    }
                }
            }
            ends.push_back(std::move(end));
        }
    return ends;
}

std::vector<Link> singleLinks(const Level& level) {
    // The track: what the player reaches from (0,0) and the cars from their
    // start (on a good level the same cells).
    std::vector<bool> open = playerRegion(level);
    if (const std::optional<CellPos> start = enemyStartCell(level)) {
        const std::vector<int> d = enemyDistances(level, *start);
        // A cell belongs to the track if either the player or the cars can reach it.
        for (int i = 0; i < kCellCount; ++i) open[i] = open[i] || d[i] >= 0;
    }
    // Tarjan's low-link walk, without recursion: a passage to a child whose
    // subtree reaches no cell above its parent is a bridge.
    std::vector<int> found(kCellCount, -1), low(kCellCount, 0), below(kCellCount, 1);
    // Each frame stands in for a recursive call. `next` lets a frame resume at its following
    // direction once a child frame has been popped.
    struct Frame {
        int cell;
        int parent;
        int next;  // the next of the four directions to try
    };
    std::vector<Link> links;
    int clock = 0;
    // Every open cell not yet found roots a new depth-first tree. Indices are row-major, so root 0
    // is (0,0).
    for (int root = 0; root < kCellCount; ++root) {
        if (!open[root] || found[root] >= 0) continue;
        // Bridges are held until the tree is finished, because cutOff needs the tree's total size
        // in below[root].
        std::vector<std::pair<int, int>> pending;  // (parent, child) of each bridge
        std::vector<Frame> stack{{root, -1, 0}};
        found[root] = low[root] = clock++;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < 4) {
                const int k = f.next++;
                const int c = f.cell % kColumns + kDx[k], r = f.cell / kColumns + kDy[k];
                if (!inside(c, r) || !open[indexOf(c, r)]) continue;
                const int v = indexOf(c, r);
                // Skipping the parent by cell is the same as skipping the one edge back to it.
                if (v == f.parent) continue;  // a grid has one passage between two cells
                // This is a back edge: it lowers the cell's low-link to the target's discovery
                // time. Edges to descendants that are already finished have later times, so the
                // min leaves low unchanged for them.
                if (found[v] >= 0) {
                    low[f.cell] = std::min(low[f.cell], found[v]);
                    continue;
                }
                found[v] = low[v] = clock++;
                const int parent = f.cell;
                stack.push_back({v, parent, 0});
                continue;
            }
            // Finishing u folds its low-link and subtree size into its parent. The edge p-u is a
            // bridge when nothing in u's subtree reaches p or any cell found before it.
            const int u = f.cell, p = f.parent;
            stack.pop_back();
            if (p < 0) continue;
            low[p] = std::min(low[p], low[u]);
            below[p] += below[u];
            if (low[u] > found[p]) pending.push_back({p, u});
        }
        // Example: a tree of 20 cells with 6 cells below a bridge gives cutOff min(6, 14) = 6.
        const int total = below[root];
        for (const auto& [p, u] : pending)
            links.push_back({{p % kColumns, p / kColumns},
                             {u % kColumns, u / kColumns},
                             std::min(below[u], total - below[u])});
    }
    return links;
}

// Returns an empty track when the level has no road cell for the enemy start.
std::vector<CellPos> chaseTrack(const Level& level, CellPos player, int ticks) {
    const std::optional<CellPos> start = enemyStartCell(level);
    if (!start) return {};
    vindrel::GameState g = stateOf(level);
    return chaseTrack(g, *start, player, ticks);
}

StandstillChase standstillChase(const Level& level) {
    StandstillChase result;
    const std::optional<CellPos> start = enemyStartCell(level);
    if (!start) return result;
    const std::vector<int> fromStart = enemyDistances(level, *start);
    const std::vector<bool> region = playerRegion(level);
    vindrel::GameState g = stateOf(level);
    double homeSum = 0;
    int stuck = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int d = fromStart[indexOf(c, r)];
            // Player cells within 2 * kHomeCells (6) car-cells of the start are skipped. Cells the
            // cars cannot reach (d of -1) are still counted.
            if (!region[indexOf(c, r)] || (d >= 0 && d <= 2 * kHomeCells)) continue;
            const std::vector<CellPos> track = chaseTrack(g, *start, {c, r}, kStandstillTicks);
            // Once it reaches the player the car has left home for good.
            int home = 0;
            for (const CellPos& p : track) {
                const int k = fromStart[indexOf(p.column, p.row)];
                // A tick counts as home when the car stands within kHomeCells of the start by car
                // distance.
                if (k >= 0 && k <= kHomeCells) ++home;
            }
            ++result.playerCells;
            // The divisor is kStandstillTicks, not the track's length. A car that reaches the
            // player after 100 ticks, 40 of them at home, scores 40 / 400 = 0.1.
            homeSum += static_cast<double>(home) / kStandstillTicks;
            // A cell counts as stuck only when all kStandstillTicks ran without a touch and every
            // one of them was at home.
            if (home == static_cast<int>(track.size()) &&
                track.size() == static_cast<size_t>(kStandstillTicks))
                ++stuck;
        }
    // With no counted player cells, both shares stay 0.
    if (result.playerCells > 0) {
        result.homeShare = homeSum / result.playerCells;
        result.stuckShare = static_cast<double>(stuck) / result.playerCells;
    }
    return result;
}

}  // namespace levelc
