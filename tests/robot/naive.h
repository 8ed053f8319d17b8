#pragma once
// A plain player, to measure the game against a style other than the
// careful robot's: it drives the shortest way to one of the two nearest
// untaken flags (by driving distance; which of the two is drawn from its
// seed), and on to the next once that one is taken or a car is lost. It
// never waits for a car, dodges one or stuns one.

#include <cstdint>
#include <random>

namespace vindrel::robot {

class NaivePlayer {
public:
    explicit NaivePlayer(uint32_t seed) : rng_(seed) {}

    // The heading for the player's car now (0: none, keep going), from the
    // game's state; draws a new target when the old one is gone.
    int16_t heading();

    // The cell index (row * columns + column) of the flag it drives to, or -1.
    int target() const { return target_; }

private:
    void chooseTarget();

    std::mt19937 rng_;
    int target_ = -1;
    int carsLeft_ = -1;
};

}  // namespace vindrel::robot
