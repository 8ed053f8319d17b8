// The enemy cars' rule on a game state, with no window, clock or event loop:
// where a car may go, the player's trail, the step, and the choice of a
// direction. The game's enemy tick and the level compiler's chase
// simulation both run it.

#include <cstdlib>

#include "game/engine/enemy_cars.h"

namespace vindrel {
namespace enemies {

namespace {

constexpr int kStep = 10;
constexpr int kMaxX = kTrackWidth - kCellSize;   // 950
constexpr int kMaxY = kTrackHeight - kCellSize;  // 1150

// The direction of a move set holding exactly one move; 0 otherwise.
int16_t singleMove(int16_t moves) {
    switch (moves) {
        case 1:
            return kDown;
        case 2:
            return kUp;
        case 4:
            return kLeft;
        case 8:
            return kRight;
        default:
            return kNone;
    }
}

}  // namespace

bool enemyMayEnter(int16_t cellType) {
    return cellType == kRoad || cellType == kFlag || cellType == kSpecialFlag || cellType == kSkid;
}

int16_t moveBit(int16_t direction) {
    switch (direction) {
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

int16_t valid_move(const GameState& g, int16_t direction, int16_t column, int16_t row) {
    // The bounds come before the neighbour is looked at, so no cell outside
    // the track is ever read.
    int nc = column, nr = row;
    switch (direction) {
        case kDown:
            if (row == kTrackRows - 1 || row == kTrackRows) return kOff;
            nr = row + 1;
            break;
        case kUp:
            if (row == 0) return kOff;
            nr = row - 1;
            break;
        case kLeft:
            if (column == 0) return kOff;
            nc = column - 1;
            break;
        case kRight:
            if (column == kTrackColumns - 1) return kOff;
            nc = column + 1;
            break;
        default:
            return kOn;
    }
    return enemyMayEnter(g.TrackGrid[nc][nr].CellType) ? kOn : kOff;
}

int16_t opp_direction(int16_t direction) {
    switch (direction) {
        case kDown:
            return kUp;
        case kUp:
            return kDown;
        case kLeft:
            return kRight;
        case kRight:
            return kLeft;
        default:
            return kNone;
    }
}

int16_t get_available_moves(const GameState& g, int16_t column, int16_t row) {
    int16_t moves = 0;
    if (valid_move(g, kLeft, column, row)) moves += 4;
    if (valid_move(g, kRight, column, row)) moves += 8;
    if (valid_move(g, kUp, column, row)) moves += 2;
    if (valid_move(g, kDown, column, row)) moves += 1;
    return moves;
}

void init_track_array_path(GameState& g) {
    for (int column = 0; column < kTrackColumns; ++column)
        for (int row = 0; row < kTrackRows; ++row) g.track_array_path[column][row] = 0;
}

int16_t get_track_array_path(const GameState& g, int16_t column, int16_t row) {
    const int16_t direction = g.track_array_path[column][row];
    return valid_move(g, direction, column, row) ? direction : int16_t{0};
}

void set_track_array_path(GameState& g, int16_t column, int16_t row, int16_t direction) {
    g.track_array_path[column][row] = direction;
}

void decrement_track_array_path(GameState& g) {
    for (int column = 0; column < kTrackColumns; ++column)
        for (int row = 0; row < kTrackRows; ++row)
            if (g.track_array_path[column][row] != 0) --g.track_array_path[column][row];
}

void update_direction(GameState& g, int16_t direction, int16_t carIndex) {
    EnemyCar& car = g.Enemies[carIndex];
    switch (direction) {
        case kDown:
            car.Y = static_cast<int16_t>(car.Y + kStep);
            if (car.Y >= kMaxY) car.Y = kMaxY;
            car.CellY = cellOf(car.Y);
            break;
        case kUp:
            car.Y = static_cast<int16_t>(car.Y - kStep);
            if (car.Y <= 0) car.Y = 0;
            car.CellY = cellOf(car.Y);
            break;
        case kLeft:
            car.X = static_cast<int16_t>(car.X - kStep);
            if (car.X <= 0) car.X = 0;
            car.CellX = cellOf(car.X);
            break;
        case kRight:
            car.X = static_cast<int16_t>(car.X + kStep);
            if (car.X >= kMaxX) car.X = kMaxX;
            car.CellX = cellOf(car.X);
            break;
        default:
            break;
    }
}

namespace {

// The chase: head for the player along the axis on which it is farther away
// (equal distances favour the vertical). A preference is set only when the car
// and the player differ on its axis; otherwise the one of an earlier chase,
// kept by the slot for the life of the process, stands.
void chase(const GameState& g, EnemyCar& car, int16_t currentX, int16_t currentY) {
    const int dx = std::abs(car.CellX - currentX);
    const int dy = std::abs(car.CellY - currentY);
    int16_t horizontal = 0, vertical = 0;
    if (car.CellX > currentX) horizontal = kLeft;
    if (car.CellX < currentX) horizontal = kRight;
    if (car.CellY > currentY) vertical = kUp;
    if (car.CellY < currentY) vertical = kDown;
    int16_t& first = car.Preferred1;
    int16_t& second = car.Preferred2;
    if (dy < dx) {
        if (horizontal) first = horizontal;
        if (vertical) second = vertical;
    } else {
        if (vertical) first = vertical;
        if (horizontal) second = horizontal;
    }
    // A candidate of 0 (a preference never set) is accepted like any
    // non-direction, and the car then stands until a later tick.
    const int16_t candidates[] = {first, second, opp_direction(first), opp_direction(second)};
    for (int16_t candidate : candidates) {
        if (valid_move(g, candidate, car.CellX, car.CellY)) {
            car.Direction = candidate;
            return;
        }
    }
}

}  // namespace

void steer(const GameState& g, EnemyCar& car, int16_t trail, int16_t currentX, int16_t currentY) {
    const int16_t moves = get_available_moves(g, car.CellX, car.CellY);
    const int16_t onlyWayOn = static_cast<int16_t>(moves & ~moveBit(opp_direction(car.Direction)));
    if (trail != 0) {
        car.Direction = trail;
    } else if (singleMove(moves)) {
        car.Direction = singleMove(moves);
    } else if (singleMove(onlyWayOn)) {
        car.Direction = singleMove(onlyWayOn);
    } else {
        chase(g, car, currentX, currentY);
    }
}

}  // namespace enemies
}  // namespace vindrel
