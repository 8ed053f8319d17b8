#include "naive.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>
#include <vector>

#include "game/engine/game_state.h"

namespace vindrel::robot {

namespace {

constexpr int kCells = kTrackColumns * kTrackRows;

bool drivable(int c, int r) {
    if (c < 0 || c >= kTrackColumns || r < 0 || r >= kTrackRows) return false;
    const int16_t t = game.TrackGrid[c][r].CellType;
    return t != kWall && t != kRock && t != kNotDrawn;
}

// Cells from cell (c, r) to every cell the player's car can drive to; -1
// where it cannot.
std::array<int, kCells> distancesFrom(int c, int r) {
    std::array<int, kCells> d;
    d.fill(-1);
    if (!drivable(c, r)) return d;
    std::deque<std::pair<int, int>> queue{{c, r}};
    d[r * kTrackColumns + c] = 0;
    while (!queue.empty()) {
        const auto [qc, qr] = queue.front();
        queue.pop_front();
        for (const auto& [dx, dy] : {std::pair{0, 1}, {0, -1}, {-1, 0}, {1, 0}}) {
            const int nc = qc + dx, nr = qr + dy;
            if (!drivable(nc, nr) || d[nr * kTrackColumns + nc] >= 0) continue;
            d[nr * kTrackColumns + nc] = d[qr * kTrackColumns + qc] + 1;
            queue.push_back({nc, nr});
        }
    }
    return d;
}

// Cells from (c, r) to the target along `d`, or a long way off the track.
int along(const std::array<int, kCells>& d, int c, int r) {
    if (c < 0 || c >= kTrackColumns || r < 0 || r >= kTrackRows) return 1 << 20;
    const int k = d[r * kTrackColumns + c];
    return k < 0 ? 1 << 20 : k;
}

bool taken(int cell) {
    for (int f = 0; f <= game.LastFlagIndex && f < kMaxFlags; ++f) {
        const FlagEntry& flag = game.FlagList[f];
        if (flag.CellY * kTrackColumns + flag.CellX == cell) return flag.Taken != 0;
    }
    return true;
}

}  // namespace

void NaivePlayer::chooseTarget() {
    target_ = -1;
    const auto d = distancesFrom(cellOf(game.HeroX), cellOf(game.HeroY));
    std::vector<std::pair<int, int>> flags;  // (cells away, cell), nearest first
    for (int f = 0; f <= game.LastFlagIndex && f < kMaxFlags; ++f) {
        const FlagEntry& flag = game.FlagList[f];
        const int cell = flag.CellY * kTrackColumns + flag.CellX;
        if (flag.Taken == 0 && d[cell] >= 0) flags.emplace_back(d[cell], cell);
    }
    if (flags.empty()) return;
    std::sort(flags.begin(), flags.end());
    // The generator's raw output is the same on every standard library.
    const size_t pick = flags.size() > 1 ? rng_() % 2 : 0;
    target_ = flags[pick].second;
}

int16_t NaivePlayer::heading() {
    // A lost car starts again at the start: the nearest flags are others.
    if (game.CarsLeft != carsLeft_) {
        carsLeft_ = game.CarsLeft;
        target_ = -1;
    }
    if (target_ < 0 || taken(target_)) chooseTarget();
    if (target_ < 0) return 0;
    const auto d = distancesFrom(target_ % kTrackColumns, target_ / kTrackColumns);
    const int x = game.HeroX, y = game.HeroY;
    // Between two cells the car can only go on or turn back: to the one
    // nearer the target counting the pixels to it, on if they tie.
    if (x % kCellSize != 0 || y % kCellSize != 0) {
        const bool horizontal = x % kCellSize != 0;
        const int pos = horizontal ? x : y;
        const int low = pos / kCellSize;
        const int off = pos - low * kCellSize;
        const int row = cellOf(y), col = cellOf(x);
        const int toLow = off + kCellSize * (horizontal ? along(d, low, row) : along(d, col, low));
        const int toHigh =
            kCellSize - off +
            kCellSize * (horizontal ? along(d, low + 1, row) : along(d, col, low + 1));
        if (toLow == toHigh) return 0;
        if (horizontal) return toLow < toHigh ? kLeft : kRight;
        return toLow < toHigh ? kUp : kDown;
    }
    // On a cell: the neighbour one cell nearer, the current heading first.
    const int c = x / kCellSize, r = y / kCellSize;
    const int here = along(d, c, r);
    auto step = [&](int16_t dir) {
        switch (dir) {
            case kDown:
                return along(d, c, r + 1);
            case kUp:
                return along(d, c, r - 1);
            case kLeft:
                return along(d, c - 1, r);
            case kRight:
                return along(d, c + 1, r);
            default:
                return 1 << 20;
        }
    };
    if (step(game.HeroDirection) < here) return game.HeroDirection;
    for (const int16_t dir : {kDown, kUp, kLeft, kRight})
        if (step(dir) < here) return dir;
    return 0;
}

}  // namespace vindrel::robot
