// The enemy tick, and the playing screen's procedures of the enemy cars'
// rule (enemy_rule.cpp). There is no randomness: the same track, trail and
// player cell always give the same moves.

#include "game/engine/enemy_cars.h"

#include <cstdlib>

#include "game/engine/main_screen.h"
#include "platform/clock.h"

namespace vindrel {
namespace enemies {

void enemycar_timer_Timer(GameState& g, const ScreenVars& vars) {
    // The count is read again before each car: a load reached through the
    // yield may have changed it.
    for (int i = 0; i < g.EnemyCount; ++i) {
        EnemyCar& car = g.Enemies[i];
        if (!g.EnemyStunned[i]) {
            // Only the first and third car follow the trail.
            const int16_t trail =
                i == 0 || i == 2 ? get_track_array_path(g, car.CellX, car.CellY) : int16_t{0};
            steer(g, car, trail, vars.CurrentX, vars.CurrentY);
            update_direction(g, car.Direction, static_cast<int16_t>(i));
        }
        // Stunned cars collide too.
        if (std::abs(car.X - g.HeroX) < 38 && std::abs(car.Y - g.HeroY) < 30 && !g.TankMode)
            g.CarCrashed = kOn;
        platform::DoEvents();
    }
}

}  // namespace enemies

// The playing screen's procedures work on the engine's state.

int16_t Main_Screen::valid_move(int16_t direction, int16_t column, int16_t row) {
    return enemies::valid_move(game, direction, column, row);
}

int16_t Main_Screen::opp_direction(int16_t direction) {
    return enemies::opp_direction(direction);
}

int16_t Main_Screen::get_available_moves(int16_t column, int16_t row) {
    return enemies::get_available_moves(game, column, row);
}

void Main_Screen::init_track_array_path() {
    enemies::init_track_array_path(game);
}

int16_t Main_Screen::get_track_array_path(int16_t column, int16_t row) {
    return enemies::get_track_array_path(game, column, row);
}

void Main_Screen::set_track_array_path(int16_t column, int16_t row, int16_t direction) {
    enemies::set_track_array_path(game, column, row, direction);
}

void Main_Screen::decrement_track_array_path() {
    enemies::decrement_track_array_path(game);
}

void Main_Screen::update_direction(int16_t direction, int16_t carIndex) {
    enemies::update_direction(game, direction, carIndex);
}

void Main_Screen::enemycar_timer_Timer() {
    enemies::enemycar_timer_Timer(game, vars);
}

}  // namespace vindrel
