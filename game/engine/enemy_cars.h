#pragma once
// The enemy cars' rule and the player's trail, on a given game state, so the
// rule runs without a window. The playing screen's procedures of the same
// names hand them the engine's state and the screen's variables.

#include <cstdint>

#include "game/engine/game_state.h"

namespace vindrel {

struct ScreenVars;

namespace enemies {

// Cell types an enemy car may enter: road, flags and skid patches.
bool enemyMayEnter(int16_t cellType);

// The bit of a direction in a move set (1 down, 2 up, 4 left, 8 right); 0 for
// anything that is no direction.
int16_t moveBit(int16_t direction);

// -1 if an enemy car in (column, row) may move in that direction, else 0. Any
// code that is no direction (0 included) is answered -1.
int16_t valid_move(const GameState& g, int16_t direction, int16_t column, int16_t row);

// 1 <-> 2, 3 <-> 4, anything else 0.
int16_t opp_direction(int16_t direction);

// The move set of a cell.
int16_t get_available_moves(const GameState& g, int16_t column, int16_t row);

void init_track_array_path(GameState& g);
int16_t get_track_array_path(const GameState& g, int16_t column, int16_t row);
void set_track_array_path(GameState& g, int16_t column, int16_t row, int16_t direction);
void decrement_track_array_path(GameState& g);

// One 10-pixel step of car `carIndex` in `direction`, kept inside the track.
void update_direction(GameState& g, int16_t direction, int16_t carIndex);

// The direction a car takes this tick: the player's trail where the car
// follows it (`trail`; 0 where it does not or there is none), else the one
// move its cell allows, else the one way on that does not turn back, else the
// chase of the player's cell (currentX, currentY).
void steer(const GameState& g, EnemyCar& car, int16_t trail, int16_t currentX, int16_t currentY);

// The enemy tick: every car that is not stunned takes one step, then every car
// is tested against the player's car; yields after each car. The player's cell
// is read from `vars` afresh for each car.
void enemycar_timer_Timer(GameState& g, const ScreenVars& vars);

}  // namespace enemies
}  // namespace vindrel
