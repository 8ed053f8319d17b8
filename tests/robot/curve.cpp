#include "curve.h"

#include <cstdio>

namespace vindrel::robot {

namespace {

// Measures are means of whole numbers over a few runs: no rounding of their
// products may turn a tie or an exact 15% into a fault.
constexpr double kSlack = 1e-9;

std::string describe(const CurvePoint& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "level %d (%.2f)", p.level, p.difficulty);
    return buf;
}

}  // namespace

std::vector<std::string> curveFaults(const std::vector<CurvePoint>& curve) {
    std::vector<std::string> faults;
    const size_t n = curve.size();
    for (size_t i = 1; i < n; ++i) {
        const double floor = curve[i - 1].difficulty * (1.0 - kMaxDifficultyFall);
        if (curve[i].difficulty < floor - kSlack) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.1f%%",
                          100.0 * (1.0 - curve[i].difficulty / curve[i - 1].difficulty));
            faults.push_back(describe(curve[i]) + " is " + buf + " easier than " +
                             describe(curve[i - 1]));
        }
    }
    // Each opening level against the easiest level after the opening.
    if (n > static_cast<size_t>(kEasiestLevels)) {
        size_t easiest = kEasiestLevels;
        for (size_t k = kEasiestLevels; k < n; ++k)
            if (curve[k].difficulty < curve[easiest].difficulty) easiest = k;
        for (size_t j = 0; j < static_cast<size_t>(kEasiestLevels); ++j)
            if (curve[j].difficulty > curve[easiest].difficulty + kSlack)
                faults.push_back(describe(curve[j]) + " opens the game but is harder than " +
                                 describe(curve[easiest]));
    }
    // The last level against the hardest before it.
    if (n > 1) {
        size_t hardest = 0;
        for (size_t k = 0; k + 1 < n; ++k)
            if (curve[k].difficulty > curve[hardest].difficulty) hardest = k;
        if (curve[hardest].difficulty > curve[n - 1].difficulty + kSlack)
            faults.push_back(describe(curve[n - 1]) + " ends the game but is easier than " +
                             describe(curve[hardest]));
    }
    return faults;
}

}  // namespace vindrel::robot
