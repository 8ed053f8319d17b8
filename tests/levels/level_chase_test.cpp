// Dead ends the cars can close, flags they can hold, and cars that do not
// hunt: the rules on tracks with enemy cars.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "level_chase.h"
#include "level_check.h"
#include "level_fixtures.h"

using namespace levelc;
using levelfixtures::levelOf;
using levelfixtures::ringRows;

namespace {

using Rows = std::vector<std::string>;

std::vector<Problem> problemsOf(const Level& level, Rule rule) {
    std::vector<Problem> out;
    for (const Problem& p : checkLevel(level, true))
        if (p.rule == rule) out.push_back(p);
    return out;
}

std::set<std::pair<int, int>> cellsOf(const std::vector<Problem>& problems) {
    std::set<std::pair<int, int>> cells;
    for (const Problem& p : problems) cells.insert({p.cell.column, p.cell.row});
    return cells;
}

Level fixture(const char* name) {
    std::ifstream in(std::string(VD_SOURCE_DIR "/tests/levels/fixtures/") + name);
    std::stringstream text;
    text << in.rdbuf();
    const ParsedLevel parsed = parseLevelText(text.str());
    EXPECT_TRUE(parsed.ok()) << name;
    return parsed.level;
}

// The ring with a spur going in from (k, 0) down column k, `length` cells.
Rows ringWithSpur(int column, int length) {
    Rows rows = ringRows();
    for (int r = 1; r <= length; ++r) rows[r][column] = '.';
    return rows;
}

}  // namespace

TEST(DeadEnds, TheRingHasNone) {
    EXPECT_TRUE(deadEnds(levelOf(ringRows())).empty());
}

TEST(DeadEnds, ASpurIsOneDeadEndMeasuredFromItsMouth) {
    for (int length : {1, 2, 3, 7}) {
        const std::vector<DeadEnd> ends = deadEnds(levelOf(ringWithSpur(9, length)));
        ASSERT_EQ(ends.size(), 1u) << length;
        EXPECT_EQ(ends[0].length, length);
        EXPECT_EQ(ends[0].cells.size(), static_cast<size_t>(length));
        EXPECT_TRUE(ends[0].hasMouth);
        EXPECT_EQ(ends[0].mouth, (CellPos{9, 0}));
    }
}

TEST(DeadEnds, ABranchedDeadEndCountsItsLongestArm) {
    Rows rows = ringWithSpur(9, 4);
    rows[3][10] = rows[3][11] = '.';  // an arm of two off the spur's third cell
    const std::vector<DeadEnd> ends = deadEnds(levelOf(rows));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].cells.size(), 6u);
    EXPECT_EQ(ends[0].length, 5);  // (11,3) (10,3) (9,3) (9,2) (9,1)
}

TEST(DeadEnds, ATrackWithoutALoopHasNoMouth) {
    Rows rows(kRows, std::string(20, '#'));
    for (int r = 0; r < kRows; ++r) rows[r][0] = '.';
    rows[12][0] = 'F';
    const std::vector<DeadEnd> ends = deadEnds(levelOf(rows));
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].hasMouth);
    EXPECT_EQ(cellsOf(problemsOf(levelOf(rows), Rule::DeadEndTooLong)),
              (std::set<std::pair<int, int>>{{0, 0}}));
}

TEST(ChaseRules, DeadEndsUpToTwoCellsAreAllowed) {
    // The spur from (9,0) runs down column 9 of the ring; the enemy start
    // (0,23) is far from it.
    for (const auto& [length, tooLong] : {std::pair{1, false}, {2, false}, {3, true}, {6, true}}) {
        const Level level = levelOf(ringWithSpur(9, length));
        EXPECT_EQ(problemsOf(level, Rule::DeadEndTooLong).size(), tooLong ? 1u : 0u) << length;
        EXPECT_TRUE(problemsOf(level, Rule::DeadEndNearEnemyStart).empty()) << length;
    }
}

TEST(ChaseRules, AFlagInADeadEndIsRefusedHoweverShort) {
    Rows rows = ringWithSpur(9, 1);
    rows[1][9] = 'F';
    EXPECT_EQ(cellsOf(problemsOf(levelOf(rows), Rule::FlagInDeadEnd)),
              (std::set<std::pair<int, int>>{{9, 1}}));
    // The same flag on the loop is fine.
    EXPECT_TRUE(problemsOf(levelOf(ringRows()), Rule::FlagInDeadEnd).empty());
}

TEST(ChaseRules, ADeadEndMustOpenAtLeastFourCellsFromTheEnemyStart) {
    // The enemy start is (0,23); a one-cell spur up from row 23 at column k
    // opens k cells from it.
    for (const auto& [column, near] : {std::pair{2, true}, {3, true}, {4, false}, {5, false}}) {
        Rows rows = ringRows();
        rows[22][column] = '.';
        using Cells = std::set<std::pair<int, int>>;
        const Cells found = cellsOf(problemsOf(levelOf(rows), Rule::DeadEndNearEnemyStart));
        const Cells expected = near ? Cells{{column, 23}} : Cells{};
        EXPECT_EQ(found, expected) << column;
    }
}

TEST(ChaseRules, TheEnemyStartMayNotLieInADeadEnd) {
    // The ring's bottom moves up to row 22; a stub below it at (1,23) is now
    // the first road from the bottom.
    Rows rows = ringRows();
    rows[22] = std::string(20, '.');
    rows[23] = std::string(20, '#');
    rows[23][1] = '.';
    rows[22][10] = 'F';
    const Level level = levelOf(rows);
    ASSERT_EQ(enemyStartCell(level), (CellPos{1, 23}));
    EXPECT_EQ(cellsOf(problemsOf(level, Rule::DeadEndNearEnemyStart)),
              (std::set<std::pair<int, int>>{{1, 23}, {1, 22}}));
}

// The first draft of level 9: a flag at the end of a six-cell dead end
// beside the enemy start, and another at the end of a long one.
TEST(ChaseRules, TheOldLevelNineHoldsItsFlagsInDeadEnds) {
    const Level level = fixture("target_2_guarded.txt");
    const auto flags = cellsOf(problemsOf(level, Rule::FlagInDeadEnd));
    EXPECT_TRUE(flags.count({2, 22})) << "the flag (2,22)";
    EXPECT_TRUE(flags.count({2, 14})) << "the special flag (2,14)";
    EXPECT_TRUE(cellsOf(problemsOf(level, Rule::DeadEndNearEnemyStart)).count({8, 22}));
    EXPECT_FALSE(problemsOf(level, Rule::DeadEndTooLong).empty());
}

// The first draft of level 23: wherever the player stands, the cars keep
// circling their start.
TEST(ChaseRules, TheOldLevelTwentyThreeKeepsItsCarsAtHome) {
    const Level level = fixture("madman_5_idle.txt");
    const StandstillChase chase = standstillChase(level);
    EXPECT_GT(chase.homeShare, 0.8);
    EXPECT_GT(chase.stuckShare, 0.8);
    EXPECT_EQ(problemsOf(level, Rule::CarsStayHome).size(), 1u);
}

TEST(Standstill, OnTheRingTheCarReachesThePlayerWhereverItStands) {
    const Level level = levelOf(ringRows());
    const StandstillChase chase = standstillChase(level);
    EXPECT_GT(chase.playerCells, 0);
    EXPECT_EQ(chase.stuckShare, 0.0);
    // Standing at (19,12) the car comes round and touches the player's car.
    const std::vector<CellPos> track = chaseTrack(level, {19, 12}, kStandstillTicks);
    ASSERT_FALSE(track.empty());
    EXPECT_LT(track.size(), static_cast<size_t>(kStandstillTicks));
    EXPECT_LE(std::abs(track.back().column - 19) + std::abs(track.back().row - 12), 1);
}
