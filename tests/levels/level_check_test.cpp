#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "level_check.h"
#include "level_fixtures.h"

using namespace levelc;
using levelfixtures::levelOf;
using levelfixtures::ringRows;

namespace {

using Rows = std::vector<std::string>;

std::set<Rule> rulesBroken(const Level& level, bool hasEnemies) {
    std::set<Rule> rules;
    for (const Problem& p : checkLevel(level, hasEnemies)) rules.insert(p.rule);
    return rules;
}

std::string names(const std::set<Rule>& rules) {
    std::string out;
    for (Rule r : rules) out += std::string(ruleName(r)) + " ";
    return out;
}

}  // namespace

TEST(LevelCheck, TheRingFixtureKeepsEveryRule) {
    EXPECT_EQ(names(rulesBroken(levelOf(ringRows()), true)), "");
}

TEST(LevelCheck, EnemyStartIsTheFirstRoadFromTheBottomRow) {
    Rows rows = ringRows();
    rows[23] = "KFS.R...............";  // flags, skid patches and rocks are not road
    EXPECT_EQ(enemyStartCell(levelOf(rows)), (CellPos{3, 23}));
    rows[23] = std::string(20, '#');
    rows[22] = "#:..................";  // road with markings is road
    EXPECT_EQ(enemyStartCell(levelOf(rows)), (CellPos{1, 22}));
    rows = Rows(kRows, std::string(20, '#'));
    rows[0] = "KF##################";
    EXPECT_EQ(enemyStartCell(levelOf(rows)), std::nullopt);
}

TEST(LevelCheck, ListsFlagsTopRowFirstLeftToRight) {
    Rows rows = ringRows();
    rows[3][0] = 'F';
    rows[1][19] = 'F';
    rows[1][0] = 'F';
    const std::vector<CellPos> flags = flagCells(levelOf(rows));
    EXPECT_EQ(flags, (std::vector<CellPos>{{0, 1}, {19, 1}, {0, 3}, {0, 12}, {19, 12}, {10, 23}}));
}

TEST(LevelCheck, FlagRoundTakesTheShortestOrderAndCountsSkidPatches) {
    // Down the left side, along the bottom, up the right: 53 cells.
    EXPECT_EQ(shortestFlagRoundMs(levelOf(ringRows())), 53 * kMsPerCell);
    // A skid patch on that way makes the long way round (72 cells) cheaper.
    Rows rows = ringRows();
    rows[5][0] = 'K';
    EXPECT_EQ(shortestFlagRoundMs(levelOf(rows)), 72 * kMsPerCell);
    // With patches on both ways the cheapest crosses one of them.
    rows[0][5] = 'K';
    EXPECT_EQ(shortestFlagRoundMs(levelOf(rows)), 53 * kMsPerCell + kSkidPenaltyMs);
    rows[2][0] = 'R';
    rows[0][2] = 'R';
    EXPECT_EQ(shortestFlagRoundMs(levelOf(rows)), -1);
}

TEST(LevelCheck, PlayerRegionEndsAtWallsRocksAndNotDrawnCells) {
    Rows rows = ringRows();
    rows[0][3] = 'R';
    rows[3][0] = '~';
    const std::vector<bool> region = playerRegion(levelOf(rows));
    EXPECT_TRUE(region[0 * kColumns + 2]);
    EXPECT_FALSE(region[0 * kColumns + 3]);
    EXPECT_FALSE(region[0 * kColumns + 4]);
    EXPECT_TRUE(region[2 * kColumns + 0]);
    EXPECT_FALSE(region[3 * kColumns + 0]);
    EXPECT_FALSE(region[1 * kColumns + 1]);
}

struct RuleCase {
    const char* name;
    std::function<void(Rows&)> editRows;
    std::function<void(Level&)> editLevel;
    bool hasEnemies;
    std::set<Rule> expected;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(LevelRules, ReportsExactlyTheBrokenRules) {
    const RuleCase& c = GetParam();
    Rows rows = ringRows();
    if (c.editRows) c.editRows(rows);
    Level level = levelOf(rows);
    if (c.editLevel) c.editLevel(level);
    EXPECT_EQ(names(rulesBroken(level, c.hasEnemies)), names(c.expected));
}

namespace {

// Cuts both sides of the ring below row 5: the enemy cars' corner is cut off.
void cutRing(Rows& rows) {
    rows[6][0] = '#';
    rows[6][19] = '#';
    rows[12] = "." + std::string(18, '#') + ".";
    rows[23][10] = '.';
    rows[3][19] = 'F';
    rows[0][12] = 'S';
}

std::vector<RuleCase> ruleCases() {
    using R = Rule;
    return {
        {"SkidPatchOnStart", [](Rows& r) { r[0][0] = 'K'; }, nullptr, true, {R::StartNotRoad}},
        {"NoFlags",
         [](Rows& r) {
             r[12][0] = '.';
             r[12][19] = '.';
             r[23][10] = '.';
         },
         nullptr,
         true,
         {R::NoFlags}},
        {"TwelveFlags",
         [](Rows& r) { r[0] = ".FFFFFFFFF.........."; },
         nullptr,
         true,
         {R::TooManyFlags}},
        {"TwoSpecialFlags",
         [](Rows& r) { r[12][19] = 'S'; },
         nullptr,
         true,
         {R::TooManySpecialFlags}},
        {"FlagInsideWalls", [](Rows& r) { r[5][5] = 'F'; }, nullptr, true, {R::FlagUnreachable}},
        {"FlagBehindRock",
         [](Rows& r) {
             r[1][5] = 'R';
             r[2][5] = '.';
             r[3][5] = 'F';
         },
         nullptr,
         true,
         {R::FlagUnreachable}},
        // Without enemy cars: the rock leaves the track without a loop, which
        // only the chase rules mind (see RockCutsTheOnlyLoop).
        {"RockOnLoopIsFine", [](Rows& r) { r[0][5] = 'R'; }, nullptr, false, {}},
        {"RockCutsTheOnlyLoop",
         [](Rows& r) { r[0][5] = 'R'; },
         nullptr,
         true,
         {R::FlagInDeadEnd, R::DeadEndTooLong, R::DeadEndNearEnemyStart}},
        {"NotDrawnBesideRoad",
         [](Rows& r) { r[1][5] = '~'; },
         nullptr,
         true,
         {R::NotDrawnReachable}},
        {"NotDrawnInsideWallsIsFine", [](Rows& r) { r[5][5] = '~'; }, nullptr, true, {}},
        {"NoRoadAtAll",
         [](Rows& r) {
             for (std::string& row : r)
                 for (char& ch : row)
                     if (ch == '.') ch = '#';
             r[0] = "KFFFFFFFFFFS########";
             r[12][0] = r[12][19] = r[23][10] = '#';
         },
         nullptr,
         true,
         {R::StartNotRoad, R::NoEnemyStart}},
        {"EnemyStartInTopHalf",
         [](Rows& r) {
             // The ring closes along row 11.
             for (int row = 12; row < kRows; ++row) r[row] = std::string(20, '#');
             r[11] = std::string(20, '.');
             r[11][19] = 'F';
         },
         nullptr,
         true,
         {R::EnemyStartNearPlayer}},
        {"EnemiesCutOff", cutRing, nullptr, true, {R::EnemiesCannotChase}},
        {"CutOffDoesNotMatterWithoutEnemies", cutRing, nullptr, false, {}},
        {"FlagsOnFirstScreen",
         [](Rows& r) {
             r[12][0] = '.';
             r[12][19] = '.';
             r[23][10] = '.';
             r[0][9] = 'F';
             r[7][0] = 'S';
         },
         nullptr,
         true,
         {R::FlagsNotSpread}},
        {"SkidPatchesEverywhere",
         [](Rows& r) {
             for (int row = 1; row < kRows - 1; ++row) {
                 if (r[row][0] == '.') r[row][0] = 'K';
                 if (r[row][19] == '.') r[row][19] = 'K';
             }
         },
         nullptr,
         true,
         {R::FuelTooShort}},
        {"TileColumnPastTheSet",
         nullptr,
         [](Level& l) { l.at(4, 4).tileColumn = 7; },
         true,
         {R::TileOutOfRange}},
        {"TileRowPastTheSet",
         nullptr,
         [](Level& l) { l.at(4, 4).tileRow = 9; },
         true,
         {R::TileOutOfRange}},
        {"NegativeTile",
         nullptr,
         [](Level& l) { l.at(4, 4).tileRow = -1; },
         true,
         {R::TileOutOfRange}},
        {"UnknownType",
         nullptr,
         [](Level& l) { l.at(4, 4).cellType = 3; },
         true,
         {R::UnknownCellType}},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Cases, LevelRules, ::testing::ValuesIn(ruleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelCheck, PreviewMarksBothStarts) {
    const std::string text = previewLevel(levelOf(ringRows(), "fishbut"));
    EXPECT_EQ(text.substr(0, 25), "    01234567890123456789\n");
    EXPECT_NE(text.find("\n  0 P...................\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n 12 S##################F\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n 23 E.........F.........\n"), std::string::npos) << text;
    EXPECT_NE(text.find("theme fishbut, 3 flags, P player start (0,0), E enemy start (0,23), "
                        "shortest flag round 9 s"),
              std::string::npos)
        << text;
}
