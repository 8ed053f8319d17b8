#pragma once
// A difficulty curve over the chase levels of the game, and the rules it
// keeps for every kind of player: the first chase levels are the easiest,
// the last the hardest, and from one to the next it never falls far.

#include <string>
#include <vector>

namespace vindrel::robot {

struct CurvePoint {
    int level = 0;
    double difficulty = 0;
};

// From one chase level to the next the game may get a little easier (a
// familiar theme, a lucky track) but never by more than this share.
inline constexpr double kMaxDifficultyFall = 0.15;
// This many chase levels open the game, each no harder than any later one.
inline constexpr int kEasiestLevels = 3;

// The rules the curve (chase levels in order) breaks, one line each naming
// the levels; empty when it keeps them all. Equal difficulties keep them.
std::vector<std::string> curveFaults(const std::vector<CurvePoint>& curve);

}  // namespace vindrel::robot
