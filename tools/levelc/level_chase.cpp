#include "level_chase.h"

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace levelc {

namespace {

// The engine's direction codes and move-set bits.
constexpr int kDown = 1, kUp = 2, kLeft = 3, kRight = 4;
constexpr int kCellSize = 50;

int opposite(int dir) {
    switch (dir) {
        case kDown:
            return kUp;
        case kUp:
            return kDown;
        case kLeft:
            return kRight;
        case kRight:
            return kLeft;
        default:
            return 0;
    }
}

int bitOf(int dir) {
    switch (dir) {
        case kDown:
            return 1;
        case kUp:
            return 2;
        case kLeft:
            return 4;
        case kRight:
            return 8;
        default:
            return 0;
    }
}

// May an enemy car in (c, r) move in `dir`? Codes other than 1..4 are
// answered yes, as the game does.
bool validMove(const Level& level, int dir, int c, int r) {
    switch (dir) {
        case kDown:
            if (r >= kRows - 1) return false;
            return enemyCanEnter(level.at(c, r + 1).cellType);
        case kUp:
            if (r == 0) return false;
            return enemyCanEnter(level.at(c, r - 1).cellType);
        case kLeft:
            if (c == 0) return false;
            return enemyCanEnter(level.at(c - 1, r).cellType);
        case kRight:
            if (c >= kColumns - 1) return false;
            return enemyCanEnter(level.at(c + 1, r).cellType);
        default:
            return true;
    }
}

int availableMoves(const Level& level, int c, int r) {
    int m = 0;
    if (validMove(level, kLeft, c, r)) m += 4;
    if (validMove(level, kRight, c, r)) m += 8;
    if (validMove(level, kUp, c, r)) m += 2;
    if (validMove(level, kDown, c, r)) m += 1;
    return m;
}

int directionOfBit(int m) {
    switch (m) {
        case 1:
            return kDown;
        case 2:
            return kUp;
        case 4:
            return kLeft;
        case 8:
            return kRight;
        default:
            return -1;
    }
}

int roundedCell(int position) {
    return (position + kCellSize / 2) / kCellSize;
}

struct Car {
    int x = 0, y = 0, cellX = 0, cellY = 0, dir = kLeft, pref1 = 0, pref2 = 0;
};

// One enemy tick of one car that does not follow the trail (there is none):
// the forced move, the only way on, else the chase; then one 10-pixel step.
void tick(const Level& level, Car& car, CellPos player) {
    const int m = availableMoves(level, car.cellX, car.cellY);
    if (directionOfBit(m) > 0) {
        car.dir = directionOfBit(m);
    } else if (directionOfBit(m & ~bitOf(opposite(car.dir))) > 0) {
        car.dir = directionOfBit(m & ~bitOf(opposite(car.dir)));
    } else {
        const int dx = std::abs(car.cellX - player.column);
        const int dy = std::abs(car.cellY - player.row);
        const int horizontal = car.cellX > player.column   ? kLeft
                               : car.cellX < player.column ? kRight
                                                           : 0;
        const int vertical = car.cellY > player.row ? kUp : car.cellY < player.row ? kDown : 0;
        if (dy < dx) {
            if (horizontal) car.pref1 = horizontal;
            if (vertical) car.pref2 = vertical;
        } else {
            if (vertical) car.pref1 = vertical;
            if (horizontal) car.pref2 = horizontal;
        }
        for (const int candidate :
             {car.pref1, car.pref2, opposite(car.pref1), opposite(car.pref2)}) {
            if (validMove(level, candidate, car.cellX, car.cellY)) {
                car.dir = candidate;
                break;
            }
        }
    }
    switch (car.dir) {
        case kDown:
            car.y = std::min(car.y + 10, (kRows - 1) * kCellSize);
            car.cellY = roundedCell(car.y);
            break;
        case kUp:
            car.y = std::max(car.y - 10, 0);
            car.cellY = roundedCell(car.y);
            break;
        case kLeft:
            car.x = std::max(car.x - 10, 0);
            car.cellX = roundedCell(car.x);
            break;
        case kRight:
            car.x = std::min(car.x + 10, (kColumns - 1) * kCellSize);
            car.cellX = roundedCell(car.x);
            break;
        default:
            break;
    }
}

bool touches(const Car& car, CellPos player) {
    return std::abs(car.x - player.column * kCellSize) < 38 &&
           std::abs(car.y - player.row * kCellSize) < 30;
}

}  // namespace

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
            if (!inside(c, r) || d[indexOf(c, r)] >= 0 || !enemyCanEnter(level.at(c, r).cellType))
                continue;
            d[indexOf(c, r)] = d[indexOf(p.column, p.row)] + 1;
            queue.push_back({c, r});
        }
    }
    return d;
}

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
            if (!open(c, r) || round[indexOf(c, r)] == 0 || seen[indexOf(c, r)]) continue;
            DeadEnd end;
            end.hasMouth = false;
            std::deque<CellPos> queue{{c, r}};
            seen[indexOf(c, r)] = true;
            while (!queue.empty()) {
                const CellPos p = queue.front();
                queue.pop_front();
                end.cells.push_back(p);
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

std::vector<CellPos> chaseTrack(const Level& level, CellPos player, int ticks) {
    std::vector<CellPos> cells;
    const std::optional<CellPos> start = enemyStartCell(level);
    if (!start) return cells;
    Car car;
    car.cellX = start->column;
    car.cellY = start->row;
    car.x = car.cellX * kCellSize;
    car.y = car.cellY * kCellSize;
    for (int t = 0; t < ticks; ++t) {
        tick(level, car, player);
        cells.push_back({car.cellX, car.cellY});
        if (touches(car, player)) break;
    }
    return cells;
}

StandstillChase standstillChase(const Level& level) {
    StandstillChase result;
    const std::optional<CellPos> start = enemyStartCell(level);
    if (!start) return result;
    const std::vector<int> fromStart = enemyDistances(level, *start);
    const std::vector<bool> region = playerRegion(level);
    double homeSum = 0;
    int stuck = 0;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int d = fromStart[indexOf(c, r)];
            if (!region[indexOf(c, r)] || (d >= 0 && d <= 2 * kHomeCells)) continue;
            const std::vector<CellPos> track = chaseTrack(level, {c, r}, kStandstillTicks);
            // Once it reaches the player the car has left home for good.
            int home = 0;
            for (const CellPos& p : track) {
                const int k = fromStart[indexOf(p.column, p.row)];
                if (k >= 0 && k <= kHomeCells) ++home;
            }
            ++result.playerCells;
            homeSum += static_cast<double>(home) / kStandstillTicks;
            if (home == static_cast<int>(track.size()) &&
                track.size() == static_cast<size_t>(kStandstillTicks))
                ++stuck;
        }
    if (result.playerCells > 0) {
        result.homeShare = homeSum / result.playerCells;
        result.stuckShare = static_cast<double>(stuck) / result.playerCells;
    }
    return result;
}

}  // namespace levelc
