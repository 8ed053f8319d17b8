// The rules of a difficulty curve, each held from both sides.
#include "curve.h"

#include <gtest/gtest.h>

namespace vindrel::robot {
namespace {

// Each case pairs a curve with the exact fault lines curveFaults must return, in its order: fall
// faults first, then openers, then the last level.
struct CurveCase {
    const char* name;
    std::vector<double> difficulty;  // chase levels numbered from 1
    std::vector<std::string> faults;
};

// Level numbers start at 1, so the index-0 difficulty becomes "level 1" in the expected lines.
std::vector<CurvePoint> points(const std::vector<double>& d) {
    std::vector<CurvePoint> c;
    for (size_t i = 0; i < d.size(); ++i) c.push_back({static_cast<int>(i) + 1, d[i]});
    return c;
}

TEST(Curve, HoldsEachRuleFromBothSides) {
    const std::vector<CurveCase> cases = {
        {"rising", {1, 2, 3, 4, 5}, {}},
        {"ties everywhere", {2, 2, 2, 2, 2}, {}},
        {"falls 15%", {1, 1, 1, 4, 3.4, 5}, {}},
        {"falls 16%",
         {1, 1, 1, 4, 3.36, 5},
         {"level 5 (3.36) is 16.0% easier than level 4 (4.00)"}},
        {"third opener above the fourth",
         {1, 1, 3.1, 3, 5},
         {"level 3 (3.10) opens the game but is harder than level 4 (3.00)"}},
        {"first opener above a later level",
         {2, 2, 2, 3, 1.9, 5},
         {"level 5 (1.90) is 36.7% easier than level 4 (3.00)",
          "level 1 (2.00) opens the game but is harder than level 5 (1.90)",
          "level 2 (2.00) opens the game but is harder than level 5 (1.90)",
          "level 3 (2.00) opens the game but is harder than level 5 (1.90)"}},
        {"last below an earlier level",
         {1, 1, 1, 5, 4.5},
         {"level 5 (4.50) ends the game but is easier than level 4 (5.00)"}},
        {"nothing lost on the first levels", {0, 0, 0, 0, 1}, {}},
    };
    // The case name is printed only when a case's faults differ.
    for (const CurveCase& c : cases)
        EXPECT_EQ(curveFaults(points(c.difficulty)), c.faults) << c.name;
}

}  // namespace
}  // namespace vindrel::robot
