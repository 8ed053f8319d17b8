/*
 * Checks the level rules on small maps built from the ring fixture, plus the helpers they use: the
 * enemy start, flag order, the shortest flag round, the player's region, the text preview and
 * track agreement. Most rule tests run through one parameterised suite, where each case edits the
 * ring's source rows, the compiled level, or both. checkLevel must then report exactly the
 * expected set of rules. The sets are compared as strings of rule names, so a failure shows which
 * rules differ.
 */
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

// Collapses the problems into their rule kinds, so a rule broken at several cells counts once.
std::set<Rule> rulesBroken(const Level& level, bool hasEnemies) {
    std::set<Rule> rules;
    for (const Problem& p : checkLevel(level, hasEnemies)) rules.insert(p.rule);
    return rules;
}

// The set keeps its names in one order, so equal sets give equal strings, and a failure prints
// readable names; an empty set gives an empty string.
std::string names(const std::set<Rule>& rules) {
    std::string out;
    for (Rule r : rules) out += std::string(ruleName(r)) + " ";
    return out;
}

}  // namespace

TEST(LevelCheck, TheRingFixtureKeepsEveryRule) {
    EXPECT_EQ(names(rulesBroken(levelOf(ringRows()), true)), "");
}

// The scan takes the lowest row holding road and the leftmost road cell in it: with K, F and S in
// columns 0 to 2 of row 23, the start is column 3.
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

// The special flag at (0,12) is listed with the others; the order holds whatever order the edits
// came in.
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
    // The long way runs 19 cells along row 0, 23 down column 19, 19 back along row 23 and 11 up to
    // (0,12), which makes 72; a patch costs time but does not block.
    rows[5][0] = 'K';
    EXPECT_EQ(shortestFlagRoundMs(levelOf(rows)), 72 * kMsPerCell);
    // With patches on both ways the cheapest crosses one of them.
    rows[0][5] = 'K';
    // So one patch's penalty costs less than the 19 extra cells of the long way.
    EXPECT_EQ(shortestFlagRoundMs(levelOf(rows)), 53 * kMsPerCell + kSkidPenaltyMs);
    // Rocks at (0,2) and (2,0) shut both ways out of the start's corner, and an unreachable round
    // is reported as -1.
    rows[2][0] = 'R';
    rows[0][2] = 'R';
    EXPECT_EQ(shortestFlagRoundMs(levelOf(rows)), -1);
}

// Cells are indexed as row times kColumns plus column. The rock and the not-drawn cell close both
// ways out of the start's corner, so the road at (4,0) stays outside.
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

// editRows changes source symbols before compiling; editLevel changes compiled values that no
// symbol gives, such as tile coordinates or the cell type. Either may be empty. hasEnemies goes to
// checkLevel.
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

// The ring breaks no rule, so any rule reported comes from the case's own edit.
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
    // Walls at (0,6) and (19,6) split the ring into a top part holding the player start and a
    // bottom part. The flags of rows 12 and 23 are cleared, and new ones at (19,3) and (12,0) keep
    // every flag in the top part.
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
             // The rock is the only way from row 0 into the pocket (5,2)-(5,3).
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
         {R::FlagInDeadEnd, R::DeadEndTooLong, R::DeadEndNearEnemyStart, R::PassageOffLoop}},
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
             // Ten flags and one special flag make eleven, within the limit, so no flag-count rule
             // fires.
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
             // With rows 12 to 23 all wall, the first road from the bottom is (0,11), close to the
             // player; the flag at (19,11) replaces those the walls covered.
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
             // The only flags left sit at (9,0) and (0,7), both near the start.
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
             // Flag cells are not '.' and stay; every other side cell in rows 1 to 22 becomes a
             // skid patch, so both ways round are slow.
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

// Case names become test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, LevelRules, ::testing::ValuesIn(ruleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// levelOf sets the theme to fishbut. The flag count in the summary includes the special flag.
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

namespace {

// The ring with the first `flips` cells outside the pillar lattice, in row
// order, turned from road to wall or back, and `pillars` pillar cells too.
Level ringWithFlips(int flips, int pillars) {
    Rows rows = ringRows();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            // Pillar cells have an odd column and an odd row. The reference picks which counter
            // the cell spends, and flipping stops for that kind once its counter reaches zero.
            int& left = (c % 2 == 1 && r % 2 == 1) ? pillars : flips;
            if (left == 0) continue;
            --left;
            rows[r][c] = rows[r][c] == '#' ? '.' : '#';
        }
    return levelOf(rows);
}

}  // namespace

TEST(Agreement, CountsTheCellsOutsideThePillarLatticeBothDrivableOrBothNot) {
    const Level ring = levelOf(ringRows());
    const Agreement self = trackAgreement(ring, ring);
    // The 480 cells less the 120 pillar cells leave 360.
    EXPECT_EQ(self.cells, 360);
    EXPECT_EQ(self.same, 360);
    // A flag, a skid patch and road all drive; a rock and a wall do not.
    Rows rows = ringRows();
    rows[0][2] = 'K';
    rows[0][4] = 'F';
    rows[2][2] = 'R';
    rows[3][3] = '.';  // a pillar cell: not counted
    EXPECT_EQ(trackAgreement(ring, levelOf(rows)).same, 360);
    // The rock at (6,0) stops that road from driving, and (3,2) on an even row turns wall into
    // road, so two cells differ.
    rows[0][6] = 'R';
    rows[2][3] = '.';
    EXPECT_EQ(trackAgreement(ring, levelOf(rows)).same, 358);
}

TEST(Agreement, EightyPercentPassesAndEightyOneFails) {
    const Level ring = levelOf(ringRows());
    struct Case {
        int flips;
        bool tooAlike;
    };
    // 360 cells: 288 alike is 80%, 289 over it, 292 is 81%.
    for (const Case& c : {Case{72, false}, Case{80, false}, Case{71, true}, Case{68, true}}) {
        // The 60 pillar flips leave the count untouched, so same depends only on the flips outside
        // the lattice.
        const Agreement a = trackAgreement(ring, ringWithFlips(c.flips, 60));
        EXPECT_EQ(a.same, 360 - c.flips);
        EXPECT_EQ(a.tooAlike(), c.tooAlike) << c.flips;
    }
}
