// Dead ends the cars can close, flags they can hold, and cars that do not
// hunt: the rules on tracks with enemy cars.
#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

bool onLink(const std::vector<Link>& links, CellPos p) {
    return std::any_of(links.begin(), links.end(),
                       [&](const Link& l) { return l.near == p || l.far == p; });
}

// Two rings, the top one closed along row 10 and the bottom one along row 13,
// joined by the cells (10,11) and (10,12).
Rows twoRingsJoinedOnce() {
    Rows rows = ringRows();
    rows[10] = std::string(20, '.');
    rows[11][0] = rows[11][19] = rows[12][0] = rows[12][19] = '#';
    rows[13] = std::string(20, '.');
    rows[11][10] = rows[12][10] = '.';
    return rows;
}

}  // namespace

TEST(Loops, TheRingHasEveryCellOnALoop) {
    EXPECT_TRUE(singleLinks(levelOf(ringRows())).empty());
    EXPECT_TRUE(problemsOf(levelOf(ringRows()), Rule::PassageOffLoop).empty());
}

TEST(Loops, ALoopClosedByOneCellPassesAndTheSameTrackWithItWalledFails) {
    // A one-cell spur at (9,1) under the ring's top row is a link; (10,1)
    // beside it closes a square with (9,0) and (10,0).
    Rows rows = ringWithSpur(9, 1);
    rows[1][10] = '.';
    EXPECT_TRUE(problemsOf(levelOf(rows), Rule::PassageOffLoop).empty());
    for (char closed : {'#', 'R', '%'}) {
        rows[1][10] = closed;
        const std::vector<Problem> found = problemsOf(levelOf(rows), Rule::PassageOffLoop);
        ASSERT_EQ(found.size(), 1u) << closed;
        EXPECT_EQ(found[0].cell, (CellPos{9, 1})) << closed;
        EXPECT_NE(found[0].message.find("between (9,0) and (9,1)"), std::string::npos)
            << found[0].message;
    }
}

TEST(Loops, TwoPartsJoinedByOneLinkAreOneRunOfPassagesNamedWhereTheyCutMost) {
    Rows rows = twoRingsJoinedOnce();
    const std::vector<Link> links = singleLinks(levelOf(rows));
    ASSERT_EQ(links.size(), 3u);  // (10,10)-(10,11)-(10,12)-(10,13)
    for (const Link& l : links) {
        EXPECT_EQ(l.near.column, 10);
        EXPECT_EQ(l.far.column, 10);
    }
    const std::vector<Problem> found = problemsOf(levelOf(rows), Rule::PassageOffLoop);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].message.find("3 such passages in a row"), std::string::npos)
        << found[0].message;
    // A second way between the rings closes the loop; walling its one cell
    // opens it again.
    rows[11][4] = rows[12][4] = '.';
    EXPECT_TRUE(singleLinks(levelOf(rows)).empty());
    rows[12][4] = '#';
    EXPECT_EQ(problemsOf(levelOf(rows), Rule::PassageOffLoop).size(), 2u);  // the link, the spur
}

TEST(Loops, ASkidPatchOrFlagIsTrackAndAWallOfRocksIsNot) {
    Rows rows = twoRingsJoinedOnce();
    rows[11][4] = 'K';
    rows[12][4] = 'F';
    EXPECT_TRUE(singleLinks(levelOf(rows)).empty());
    rows[12][4] = 'R';
    EXPECT_FALSE(singleLinks(levelOf(rows)).empty());
}

// The levels of the second round that let the cars shut the player off: the
// compiler of that round passed them; every cell on a loop refuses each, and
// for that reason alone.
TEST(Loops, TheSecondRoundsTrapsAndShortDeadEndsAreRefused) {
    const std::pair<const char*, CellPos> cases[] = {
        {"episode2_round2.txt", {18, 7}},  // the top part's only way, 83 cells behind it
        {"target_2_round2.txt", {6, 11}},  {"episode3_round2.txt", {6, 16}},
        {"what_a_3_round2.txt", {17, 14}}, {"target_3_round2.txt", {6, 8}},
        {"madman_4_round2.txt", {19, 20}}, {"what_a_4_round2.txt", {4, 13}},
        {"fishbut1_round2.txt", {10, 22}},
    };
    for (const auto& [name, cell] : cases) {
        const Level level = fixture(name);
        EXPECT_TRUE(onLink(singleLinks(level), cell)) << name;
        std::set<Rule> rules;
        for (const Problem& p : checkLevel(level, true)) rules.insert(p.rule);
        EXPECT_EQ(rules, std::set<Rule>{Rule::PassageOffLoop}) << name;
    }
    const std::vector<Link> links = singleLinks(fixture("episode2_round2.txt"));
    EXPECT_TRUE(std::any_of(links.begin(), links.end(), [](const Link& l) {
        return (l.near == CellPos{18, 7} || l.far == CellPos{18, 7}) && l.cutOff == 83;
    }));
}

TEST(Loops, TheOldLevelSixteenHangsOnLongLinks) {
    const Level level = fixture("madman_3_round2.txt");
    std::set<Rule> rules;
    for (const Problem& p : checkLevel(level, true)) rules.insert(p.rule);
    EXPECT_EQ(rules, std::set<Rule>{Rule::PassageOffLoop});
    EXPECT_GE(singleLinks(level).size(), 34u);
}

TEST(ChaseRules, EitherShareOverItsLimitKeepsTheCarsAtHome) {
    struct Case {
        double home, stuck;
        bool refused;
    };
    for (const Case& c : {Case{0.25, 0.15, false}, Case{0.26, 0.0, true}, Case{0.0, 0.16, true},
                          Case{0.20, 0.16, true}, Case{0.26, 0.15, true}, Case{0.0, 0.0, false}})
        EXPECT_EQ(carsStayHome(c.home, c.stuck), c.refused) << c.home << " " << c.stuck;
}

TEST(Standstill, ACarShutWithinExactlyTheHomeDistanceNeverLeavesIt) {
    // The player's ring holds rows 0..12; the cars start at (0,23) in a
    // corridor of their own along row 23, `length` cells long: its far end
    // lies length - 1 cells from their start.
    for (const auto& [length, stuck] : {std::pair{kHomeCells + 1, true}, {kHomeCells + 2, false}}) {
        Rows rows(kRows, std::string(20, '#'));
        rows[0] = std::string(20, '.');
        rows[12] = std::string(20, '.');
        for (int r = 1; r < 12; ++r) rows[r][0] = rows[r][19] = '.';
        rows[12][19] = 'F';
        for (int c = 0; c < length; ++c) rows[23][c] = '.';
        const Level level = levelOf(rows);
        const std::vector<CellPos> track = chaseTrack(level, {19, 12}, kStandstillTicks);
        int farthest = 0;
        for (const CellPos& p : track) farthest = std::max(farthest, p.column);
        EXPECT_EQ(farthest, length - 1) << "the car reaches the corridor's end";
        const StandstillChase chase = standstillChase(level);
        EXPECT_EQ(chase.stuckShare, stuck ? 1.0 : 0.0) << length;
        if (stuck)
            EXPECT_EQ(chase.homeShare, 1.0);
        else
            EXPECT_LT(chase.homeShare, 1.0);
    }
}
