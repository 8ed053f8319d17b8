/*
 * Holds the process-wide game state and level table, fills the table's rows 1 to 25 from a fixed
 * list, and does the score and car-count arithmetic that stops at the type's top value instead of
 * wrapping.
 */
#include "game_state.h"

#include <limits>

namespace vindrel {

GameState game;
std::array<LevelRecord, kLastLevel + 1> LevelTable;

void fillLevelTable() {
    static const LevelRecord rows[kLastLevel] = {
        {"episode1.dat", 2, 69, 69, 62}, {"madman_1.dat", 2, 69, 69, 62},
        {"what_a_1.dat", 2, 69, 69, 62}, {"target_1.dat", 2, 69, 69, 62},
        {"fishbut4.dat", 2, 69, 69, 62}, {"bonus1.dat", 0, 69, 62, 62},
        {"episode2.dat", 2, 69, 62, 62}, {"madman_2.dat", 2, 69, 62, 62},
        {"target_2.dat", 2, 69, 62, 62}, {"what_a_2.dat", 2, 69, 62, 62},
        {"fishbut2.dat", 2, 62, 62, 55}, {"bonus2.dat", 0, 62, 62, 55},
        {"episode3.dat", 2, 62, 62, 55}, {"what_a_3.dat", 2, 62, 62, 55},
        {"target_3.dat", 2, 62, 62, 55}, {"madman_3.dat", 2, 62, 62, 55},
        {"fishbut3.dat", 2, 62, 55, 55}, {"bonus3.dat", 0, 62, 55, 55},
        {"episode4.dat", 2, 62, 55, 55}, {"madman_4.dat", 2, 62, 55, 55},
        {"target_4.dat", 2, 55, 55, 55}, {"what_a_4.dat", 2, 55, 55, 55},
        {"madman_5.dat", 2, 55, 55, 55}, {"bonus4.dat", 0, 55, 55, 55},
        {"fishbut1.dat", 3, 55, 55, 48},
    };
    // Row k gets list entry k-1, so level numbers index the table directly and row 0 is left as it
    // was.
    for (int level = 1; level <= kLastLevel; ++level) LevelTable[level] = rows[level - 1];
}

int32_t addedPoints(int32_t score, int32_t points) {
    // Summed in 64 bits, so the test below sees the true total: 2147483000 + 1000 gives
    // 2147484000, which returns 2147483647.
    const int64_t sum = int64_t{score} + points;
    return sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                     : static_cast<int32_t>(sum);
}

bool extraCarDue(int32_t score, int32_t extraCarStep) {
    // Step 2 means a threshold of 60000; the product is taken in 64 bits.
    return int64_t{score} >= int64_t{extraCarStep} * kExtraCarPoints;
}

int16_t addedCar(int16_t cars) {
    // At 32767 the count stays 32767.
    return cars < kMostCars ? static_cast<int16_t>(cars + 1) : kMostCars;
}

}  // namespace vindrel
