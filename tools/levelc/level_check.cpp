/*
 * Checks a level against each Rule. checkLevel tests tiles and cell types first and stops there on
 * any fault. It then tests the start, the flags, reachability and not-drawn borders, then the
 * enemy start and chase, then flag spread and fuel, adding a Problem for each breach through a
 * local report lambda. Helpers provide a breadth-first flood, Dijkstra drive times and dynamic
 * programming over flag subsets for the shortest round. checkChase and checkLoops draw on
 * level_chase's dead ends, bridges and standstill simulation. previewLevel renders the same level
 * and measures as text.
 */
#include "level_check.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <deque>
#include <queue>

#include "level_chase.h"
#include "level_text.h"

namespace levelc {

namespace {

// Formats a cell as "(column,row)" for problem messages.
std::string at(CellPos p) {
    return "(" + std::to_string(p.column) + "," + std::to_string(p.row) + ")";
}

// Breadth-first flood through cells that `open` accepts. The result is all false when the start
// cell itself is closed.
std::vector<bool> floodFrom(const Level& level, CellPos start, bool (*open)(int16_t)) {
    std::vector<bool> seen(kCellCount, false);
    if (!open(level.at(start.column, start.row).cellType)) return seen;
    std::deque<CellPos> queue{start};
    seen[indexOf(start.column, start.row)] = true;
    while (!queue.empty()) {
        const CellPos p = queue.front();
        queue.pop_front();
        for (int d = 0; d < 4; ++d) {
            const int c = p.column + kDx[d], r = p.row + kDy[d];
            if (!inside(c, r) || seen[indexOf(c, r)] || !open(level.at(c, r).cellType)) continue;
            seen[indexOf(c, r)] = true;
            queue.push_back({c, r});
        }
    }
    return seen;
}

// Time in ms from `from` to every cell: each cell entered costs one cell's
// drive, a skid patch its fuel on top.
std::vector<long> timesFrom(const Level& level, CellPos from) {
    // Dijkstra over the player's drivable cells, where the cost is paid on entering a cell and the
    // start cell is free. Example: road then skid costs 185 + (185 + 4000) = 4370 ms. Cells left
    // at LONG_MAX are unreachable.
    std::vector<long> best(kCellCount, LONG_MAX);
    using Item = std::pair<long, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    best[indexOf(from.column, from.row)] = 0;
    queue.push({0, indexOf(from.column, from.row)});
    while (!queue.empty()) {
        const auto [t, i] = queue.top();
        queue.pop();
        // A cell can sit in the queue several times; only the entry matching its current best is
        // expanded.
        if (t != best[i]) continue;
        const int pc = i % kColumns, pr = i / kColumns;
        for (int d = 0; d < 4; ++d) {
            const int c = pc + kDx[d], r = pr + kDy[d];
            if (!inside(c, r) || !playerCanDrive(level.at(c, r).cellType)) continue;
            const long step =
                kMsPerCell + (level.at(c, r).cellType == cell::kSkid ? kSkidPenaltyMs : 0);
            if (t + step < best[indexOf(c, r)]) {
                best[indexOf(c, r)] = t + step;
                queue.push({t + step, indexOf(c, r)});
            }
        }
    }
    return best;
}

// These are the seven cell types checkLevel accepts; any other value is reported as
// UnknownCellType.
bool knownType(int16_t t) {
    return t == cell::kRoad || t == cell::kWall || t == cell::kFlag || t == cell::kSpecialFlag ||
           t == cell::kRock || t == cell::kSkid || t == cell::kNotDrawn;
}

// Every cell of the track on a loop: a link that parts the track when one
// car stands in it lets the cars shut the player off (a one-cell link joined
// the old level 7's top part to the rest). Links that share a cell form one
// run; each run is reported once, at the link that cuts off the most.
template <class Report>
void checkLoops(const Level& level, Report&& report) {
    // Links that share a cell are merged into one group by relabelling. Example: corridor links
    // a-b, b-c and c-d form one group, reported once with a count of 3.
    const std::vector<Link> links = singleLinks(level);
    std::vector<int> group(links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        group[i] = static_cast<int>(i);
        for (size_t j = 0; j < i; ++j) {
            const Link &a = links[i], &b = links[j];
            if (a.near == b.near || a.near == b.far || a.far == b.near || a.far == b.far) {
                // Every member of j's group takes i's label. A label is therefore always the index
                // of one of its members, so the check below picks exactly one link per group.
                const int from = group[j], to = group[i];
                for (int& g : group)
                    if (g == from) g = to;
            }
        }
    }
    for (size_t i = 0; i < links.size(); ++i) {
        if (group[i] != static_cast<int>(i)) continue;
        int count = 0;
        size_t worst = i;
        for (size_t j = 0; j < links.size(); ++j)
            if (group[j] == group[i]) {
                ++count;
                // Ties keep the earliest link in walk order.
                if (links[j].cutOff > links[worst].cutOff) worst = j;
            }
        const Link& l = links[worst];
        std::string text = "the passage between " + at(l.near) + " and " + at(l.far) +
                           " lies on no loop: a car there cuts " + std::to_string(l.cutOff) +
                           " cells off the track";
        if (count > 1) text += " (" + std::to_string(count) + " such passages in a row)";
        report(Rule::PassageOffLoop, l.far, text);
    }
}

// The dead ends and the cars' hunt, on a level whose cars can reach the
// player's start.
template <class Report>
void checkChase(const Level& level, CellPos enemyStart, Report&& report) {
    // Distances from the enemy start let each dead end's mouth be measured in cells a car drives.
    const std::vector<int> fromStart = enemyDistances(level, enemyStart);
    for (const DeadEnd& end : deadEnds(level)) {
        for (const CellPos& p : end.cells) {
            const int16_t t = level.at(p.column, p.row).cellType;
            if (t == cell::kFlag || t == cell::kSpecialFlag)
                report(Rule::FlagInDeadEnd, p,
                       "flag " + at(p) + " lies in a dead end of " + std::to_string(end.length) +
                           " cells, which the cars can hold");
            // Checked per cell, so a dead end holding the enemy start is reported even when its
            // mouth is far away.
            if (p == enemyStart)
                report(Rule::DeadEndNearEnemyStart, p,
                       "the enemy start " + at(p) + " lies in a dead end");
        }
        // A track without a loop is one tree: it is reported once, and the length and clearance
        // checks are skipped because there is no mouth to measure from.
        if (!end.hasMouth) {
            report(Rule::DeadEndTooLong, end.cells.front(), "the track has no loop at all");
            continue;
        }
        if (end.length > kMaxDeadEndCells)
            report(Rule::DeadEndTooLong, end.mouth,
                   "the dead end from " + at(end.mouth) + " is " + std::to_string(end.length) +
                       " cells long, at most " + std::to_string(kMaxDeadEndCells));
        const int d = fromStart[indexOf(end.mouth.column, end.mouth.row)];
        // A mouth the cars cannot reach (d of -1) is not reported.
        if (d >= 0 && d < kDeadEndClearance)
            report(Rule::DeadEndNearEnemyStart, end.mouth,
                   "the dead end from " + at(end.mouth) + " opens " + std::to_string(d) +
                       " cells from the enemy start " + at(enemyStart));
    }
    checkLoops(level, report);
    const StandstillChase chase = standstillChase(level);
    if (carsStayHome(chase.homeShare, chase.stuckShare)) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "with the player standing elsewhere the cars stay near their start %.0f%% "
                      "of the time (at most %.0f%%), for good from %.0f%% of the cells (at most "
                      "%.0f%%)",
                      chase.homeShare * 100.0, kMaxHomeShare * 100.0, chase.stuckShare * 100.0,
                      kMaxStuckShare * 100.0);
        report(Rule::CarsStayHome, enemyStart, text);
    }
}

}  // namespace

// Maps each Rule to its enumerator's name; any value outside the enum gives "?".
const char* ruleName(Rule rule) {
    switch (rule) {
        case Rule::TileOutOfRange:
            return "TileOutOfRange";
        case Rule::UnknownCellType:
            return "UnknownCellType";
        case Rule::StartNotRoad:
            return "StartNotRoad";
        case Rule::NoFlags:
            return "NoFlags";
        case Rule::TooManyFlags:
            return "TooManyFlags";
        case Rule::TooManySpecialFlags:
            return "TooManySpecialFlags";
        case Rule::FlagUnreachable:
            return "FlagUnreachable";
        case Rule::NotDrawnReachable:
            return "NotDrawnReachable";
        case Rule::NoEnemyStart:
            return "NoEnemyStart";
        case Rule::EnemyStartNearPlayer:
            return "EnemyStartNearPlayer";
        case Rule::EnemiesCannotChase:
            return "EnemiesCannotChase";
        case Rule::FlagsNotSpread:
            return "FlagsNotSpread";
        case Rule::FuelTooShort:
            return "FuelTooShort";
        case Rule::FlagInDeadEnd:
            return "FlagInDeadEnd";
        case Rule::DeadEndTooLong:
            return "DeadEndTooLong";
        case Rule::DeadEndNearEnemyStart:
            return "DeadEndNearEnemyStart";
        case Rule::CarsStayHome:
            return "CarsStayHome";
        case Rule::PassageOffLoop:
            return "PassageOffLoop";
    }
    return "?";
}

bool carsStayHome(double homeShare, double stuckShare) {
    return homeShare > kMaxHomeShare || stuckShare > kMaxStuckShare;
}

Agreement trackAgreement(const Level& a, const Level& b) {
    Agreement result;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Cells with both coordinates odd form the pillar lattice and are left out of the
            // count.
            if (c % 2 == 1 && r % 2 == 1) continue;
            ++result.cells;
            if (playerCanDrive(a.at(c, r).cellType) == playerCanDrive(b.at(c, r).cellType))
                ++result.same;
        }
    return result;
}

bool playerCanDrive(int16_t t) {
    // Not-drawn cells would let the car drive over whatever the track picture
    // kept there, so the checks treat them as closed like walls and rocks.
    return t != cell::kWall && t != cell::kRock && t != cell::kNotDrawn;
}

// On the seven known types this admits the same cells as playerCanDrive.
bool enemyCanEnter(int16_t t) {
    return t == cell::kRoad || t == cell::kFlag || t == cell::kSpecialFlag || t == cell::kSkid;
}

// Scans from the bottom row up and left to right, so the result is the leftmost road cell of the
// lowest row holding any.
std::optional<CellPos> enemyStartCell(const Level& level) {
    for (int r = kRows - 1; r >= 0; --r)
        for (int c = 0; c < kColumns; ++c)
            if (level.at(c, r).cellType == cell::kRoad) return CellPos{c, r};
    return std::nullopt;
}

std::vector<bool> playerRegion(const Level& level) {
    return floodFrom(level, {0, 0}, playerCanDrive);
}

std::vector<CellPos> flagCells(const Level& level) {
    std::vector<CellPos> flags;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int16_t t = level.at(c, r).cellType;
            if (t == cell::kFlag || t == cell::kSpecialFlag) flags.push_back({c, r});
        }
    return flags;
}

long shortestFlagRoundMs(const Level& level) {
    const std::vector<CellPos> flags = flagCells(level);
    const int n = static_cast<int>(flags.size());
    // No flags gives 0. More than 16 gives -1, the same value as an unreachable flag, because the
    // table grows as 2^n times n.
    if (n == 0) return 0;
    if (n > 16) return -1;
    // Times between the start (index n) and every flag, then the cheapest
    // order by dynamic programming over the sets of flags taken.
    std::vector<std::vector<long>> between(n + 1, std::vector<long>(n));
    // Row n holds times from (0,0); between[i][j] is the time from point i to flag j. Stopping at
    // LONG_MAX also keeps the sums below from overflowing.
    for (int i = 0; i <= n; ++i) {
        const std::vector<long> t = timesFrom(level, i == n ? CellPos{0, 0} : flags[i]);
        for (int j = 0; j < n; ++j) {
            between[i][j] = t[indexOf(flags[j].column, flags[j].row)];
            if (between[i][j] == LONG_MAX) return -1;
        }
    }
    const int full = (1 << n) - 1;
    // best[set][last] is the cheapest time from (0,0) taking exactly the flags in `set` and ending
    // at `last`. Example with two flags: best[0b11][1] = between[2][0] + between[0][1]. Visiting
    // sets in ascending order works because set | next is always larger than set.
    std::vector<std::vector<long>> best(1 << n, std::vector<long>(n, LONG_MAX));
    for (int j = 0; j < n; ++j) best[1 << j][j] = between[n][j];
    for (int set = 1; set <= full; ++set)
        for (int last = 0; last < n; ++last) {
            const long t = best[set][last];
            if (t == LONG_MAX || !(set & (1 << last))) continue;
            for (int next = 0; next < n; ++next) {
                if (set & (1 << next)) continue;
                long& slot = best[set | (1 << next)][next];
                slot = std::min(slot, t + between[last][next]);
            }
        }
    // The round ends at whichever flag comes last; there is no drive back to the start.
    return *std::min_element(best[full].begin(), best[full].end());
}

std::vector<Problem> checkLevel(const Level& level, bool hasEnemies) {
    std::vector<Problem> problems;
    // Collects every breach rather than stopping at the first, so one run lists every problem in a
    // level.
    auto report = [&](Rule rule, CellPos p, std::string message) {
        problems.push_back({rule, p, std::move(message)});
    };

    bool cellsOk = true;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const TileCell& t = level.at(c, r);
            if (t.tileColumn < 0 || t.tileColumn >= kTileSetColumns || t.tileRow < 0 ||
                t.tileRow >= kTileSetRows) {
                report(Rule::TileOutOfRange, {c, r},
                       "cell " + at({c, r}) + " shows tile (" + std::to_string(t.tileColumn) + "," +
                           std::to_string(t.tileRow) + ") outside the tile set");
                cellsOk = false;
            }
            if (!knownType(t.cellType)) {
                report(Rule::UnknownCellType, {c, r},
                       "cell " + at({c, r}) + " has unknown type " + std::to_string(t.cellType));
                cellsOk = false;
            }
        }
    // The later checks rely on valid cell types, so a level with bad cells reports only those
    // faults.
    if (!cellsOk) return problems;

    if (level.at(0, 0).cellType != cell::kRoad)
        report(Rule::StartNotRoad, {0, 0}, "the start cell (0,0) is not road");

    const std::vector<CellPos> flags = flagCells(level);
    const auto specials = std::count_if(flags.begin(), flags.end(), [&](CellPos p) {
        return level.at(p.column, p.row).cellType == cell::kSpecialFlag;
    });
    if (flags.empty()) report(Rule::NoFlags, {0, 0}, "the level has no flag");
    // With flags in row order, flags[kMaxFlags] is the first flag beyond the limit.
    if (flags.size() > static_cast<size_t>(kMaxFlags))
        report(Rule::TooManyFlags, flags[kMaxFlags],
               "the level has " + std::to_string(flags.size()) + " flags, at most " +
                   std::to_string(kMaxFlags) + " fit");
    if (specials > 1)
        report(Rule::TooManySpecialFlags, {0, 0},
               "the level has " + std::to_string(specials) + " special flags, at most 1");

    const std::vector<bool> region = playerRegion(level);
    bool allReachable = true;
    for (const CellPos& f : flags)
        if (!region[indexOf(f.column, f.row)]) {
            report(Rule::FlagUnreachable, f, "flag " + at(f) + " cannot be reached from (0,0)");
            allReachable = false;
        }

    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Each not-drawn cell is reported at most once, thanks to the break, however many
            // drivable neighbours it has.
            if (level.at(c, r).cellType != cell::kNotDrawn) continue;
            for (int d = 0; d < 4; ++d) {
                const int nc = c + kDx[d], nr = r + kDy[d];
                if (inside(nc, nr) && region[indexOf(nc, nr)]) {
                    report(Rule::NotDrawnReachable, {c, r},
                           "not-drawn cell " + at({c, r}) + " lies beside the drivable track");
                    break;
                }
            }
        }

    const std::optional<CellPos> enemyStart = enemyStartCell(level);
    if (!enemyStart) {
        report(Rule::NoEnemyStart, {0, 0}, "no road cell for the enemy cars to start on");
    } else if (hasEnemies) {
        // A row index below kRows / 2 lies in the top half.
        if (enemyStart->row < kRows / 2)
            report(Rule::EnemyStartNearPlayer, *enemyStart,
                   "the enemy start " + at(*enemyStart) + " is not in the bottom half");
        // The dead-end, loop and standstill checks run only when the cars can reach (0,0).
        const std::vector<bool> chase = floodFrom(level, *enemyStart, enemyCanEnter);
        if (!chase[indexOf(0, 0)])
            report(Rule::EnemiesCannotChase, *enemyStart,
                   "enemy cars starting at " + at(*enemyStart) + " cannot drive to (0,0)");
        else
            checkChase(level, *enemyStart, report);
    }

    if (!flags.empty() && std::all_of(flags.begin(), flags.end(), [](CellPos p) {
            return p.column < kScreenColumns && p.row < kScreenRows;
        }))
        report(Rule::FlagsNotSpread, flags.front(), "every flag lies within the first screen");

    // The fuel check runs only when every flag is reachable and the flag count is within the
    // limit, so the round time is meaningful.
    if (allReachable && !flags.empty() && flags.size() <= static_cast<size_t>(kMaxFlags)) {
        const long ms = shortestFlagRoundMs(level);
        if (ms > kFuelBudgetMs)
            report(Rule::FuelTooShort, {0, 0},
                   "taking every flag needs at least " + std::to_string(ms / 1000) +
                       " s of fuel, more than " + std::to_string(kFuelBudgetMs / 1000) + " s");
    }
    return problems;
}

// P overwrites (0,0), and E is applied after P, so E wins if both fall on the same cell.
std::string previewLevel(const Level& level) {
    const std::optional<CellPos> enemyStart = enemyStartCell(level);
    std::string out = "    ";
    // The ruler shows the last digit of each column index.
    for (int c = 0; c < kColumns; ++c) out += static_cast<char>('0' + c % 10);
    out += '\n';
    for (int r = 0; r < kRows; ++r) {
        char label[8];
        std::snprintf(label, sizeof label, "%3d ", r);
        out += label;
        for (int c = 0; c < kColumns; ++c) {
            char symbol = symbolOfCell(level.at(c, r));
            if (c == 0 && r == 0) symbol = 'P';
            if (enemyStart && *enemyStart == CellPos{c, r}) symbol = 'E';
            out += symbol;
        }
        out += '\n';
    }
    // The theme name is taken from the tile column of cell (0,0).
    out += "theme " + std::string(themeName(level.at(0, 0).tileColumn)) + ", " +
           std::to_string(flagCells(level).size()) + " flags, P player start (0,0), E enemy start ";
    out += enemyStart ? at(*enemyStart) : std::string("none");
    const long ms = shortestFlagRoundMs(level);
    // The round time is omitted when shortestFlagRoundMs returns -1; a level with no flags shows 0
    // s.
    if (ms >= 0) out += ", shortest flag round " + std::to_string(ms / 1000) + " s";
    out += "\n";
    int longest = 0;
    const std::vector<DeadEnd> ends = deadEnds(level);
    for (const DeadEnd& e : ends) longest = std::max(longest, e.length);
    out += std::to_string(ends.size()) + " dead ends, the longest " + std::to_string(longest) +
           " cells, " + std::to_string(singleLinks(level).size()) + " passages on no loop";
    if (enemyStart) {
        const StandstillChase chase = standstillChase(level);
        char shares[160];
        std::snprintf(shares, sizeof shares,
                      "; player standing elsewhere: the cars near their start %.0f%% of the "
                      "time, never leaving it from %.0f%% of the cells",
                      chase.homeShare * 100.0, chase.stuckShare * 100.0);
        out += shares;
    }
    return out + "\n";
}

}  // namespace levelc
