// Every level file the game ships, read back from the game folder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "level_check.h"
#include "level_format.h"
#include "level_text.h"

using namespace levelc;

namespace {

// One row of the level table: its place in play order, its file in the game folder, and how many
// enemy cars it has.
struct Shipped {
    int level;
    const char* fileName;
    int enemyCount;
};

// Lets gtest print a case by its file name instead of its raw bytes.
void PrintTo(const Shipped& c, std::ostream* os) {
    *os << c.fileName;
}

// The game's level table: file names and enemy cars.
const Shipped kShipped[] = {
    {1, "episode1.dat", 2},  {2, "madman_1.dat", 2},  {3, "what_a_1.dat", 2},
    {4, "target_1.dat", 2},  {5, "fishbut4.dat", 2},  {6, "bonus1.dat", 0},
    {7, "episode2.dat", 2},  {8, "madman_2.dat", 2},  {9, "target_2.dat", 2},
    {10, "what_a_2.dat", 2}, {11, "fishbut2.dat", 2}, {12, "bonus2.dat", 0},
    {13, "episode3.dat", 2}, {14, "what_a_3.dat", 2}, {15, "target_3.dat", 2},
    {16, "madman_3.dat", 2}, {17, "fishbut3.dat", 2}, {18, "bonus3.dat", 0},
    {19, "episode4.dat", 2}, {20, "madman_4.dat", 2}, {21, "target_4.dat", 2},
    {22, "what_a_4.dat", 2}, {23, "madman_5.dat", 2}, {24, "bonus4.dat", 0},
    {25, "fishbut1.dat", 3},
};

std::string stem(const std::string& fileName) {
    // Cuts at the first dot, so "what_a_3.dat" becomes "what_a_3". A name with no dot comes back
    // whole, because find returns npos and substr takes the rest.
    return fileName.substr(0, fileName.find('.'));
}

// The theme a file name's family uses: "what_a_3.dat" is what_a, "bonus2.dat" bonus.
int familyColumn(const std::string& fileName) {
    // Tries columns 0 through kBonusThemeColumn in order and returns the first whose theme name
    // starts the file name. rfind at position 0 can only match a prefix. When no theme name is a
    // prefix, the result is -1.
    for (int column = 0; column <= kBonusThemeColumn; ++column) {
        const std::string name(themeName(column));
        if (fileName.rfind(name, 0) == 0) return column;
    }
    return -1;
}

class ShippedLevel : public ::testing::TestWithParam<Shipped> {
protected:
    // Every parameterised test body starts from its file already read. A failed read is a fatal
    // failure here, so gtest skips the test body.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(
            readLevelFile(std::string(VD_GAME_DIR) + "/" + GetParam().fileName, level, error))
            << error;
    }
    Level level;
};

}  // namespace

TEST_P(ShippedLevel, IsExactly480Records) {
    // Opening at the end with ate makes tellg the file's size in bytes. A file that will not open
    // gives -1 and fails the comparison.
    std::ifstream in(std::string(VD_GAME_DIR) + "/" + GetParam().fileName,
                     std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long>(in.tellg()), kFileSize);
}

TEST_P(ShippedLevel, KeepsEveryRule) {
    // The flag tells the checker whether the level has enemy cars. Each problem found becomes its
    // own failure, with the level drawn out for context.
    for (const Problem& p : checkLevel(level, GetParam().enemyCount > 0)) {
        ADD_FAILURE() << ruleName(p.rule) << ": " << p.message << "\n" << previewLevel(level);
    }
}

TEST_P(ShippedLevel, UsesItsFamilyThemeAndTilesOfTheSet) {
    const int column = familyColumn(GetParam().fileName);
    ASSERT_GE(column, 0);
    // Every cell must use the family's theme column and a tile row in [0, kTileSetRows).
    for (const TileCell& c : level.cells) {
        EXPECT_EQ(c.tileColumn, column);
        EXPECT_GE(c.tileRow, 0);
        EXPECT_LT(c.tileRow, kTileSetRows);
    }
}

TEST_P(ShippedLevel, IsABonusLevelExactlyWhenItHasNoEnemyCars) {
    // The theme is read from cell (0,0) alone, which the previous test ties to every other cell.
    const bool bonusTheme = level.at(0, 0).tileColumn == kBonusThemeColumn;
    EXPECT_EQ(bonusTheme, GetParam().enemyCount == 0);
    // In the table the car-free levels are 6, 12, 18 and 24, each a multiple of 6; level 25 has 3
    // cars.
    EXPECT_EQ(GetParam().enemyCount == 0, GetParam().level % 6 == 0);
}

TEST_P(ShippedLevel, HasEightToElevenFlagsSpreadOverTheTrack) {
    const std::vector<CellPos> flags = flagCells(level);
    EXPECT_GE(flags.size(), 8u);
    EXPECT_LE(flags.size(), 11u);
    int beyondFirstScreen = 0;
    for (const CellPos& f : flags)
        if (f.column >= kScreenColumns || f.row >= kScreenRows) ++beyondFirstScreen;
    EXPECT_GT(beyondFirstScreen, 0);
}

TEST_P(ShippedLevel, EnemyCarsStartFarFromThePlayer) {
    const std::optional<CellPos> start = enemyStartCell(level);
    // Every level, bonus or not, must have an enemy start cell. Only levels with cars must put it
    // in the last four rows.
    ASSERT_TRUE(start);
    if (GetParam().enemyCount > 0) {
        EXPECT_GE(start->row, kRows - 4);
    }
}

TEST_P(ShippedLevel, MatchesItsSourceMap) {
    // Guards against a stale build: the shipped file is its source compiled.
    std::ifstream in(std::string(VD_SOURCE_DIR) + "/assets/levels/" + stem(GetParam().fileName) +
                     ".txt");
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    const ParsedLevel parsed = parseLevelText(text.str());
    ASSERT_TRUE(parsed.ok());
    // Only the cells are compared, so header text in the source does not affect the match.
    EXPECT_EQ(parsed.level.cells, level.cells);
}

// Each instance is named by its stem, so a failure names the level.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::ValuesIn(kShipped),
                         [](const auto& info) { return stem(info.param.fileName); });

// No two levels of the game are one maze: each pair agrees on at most 80% of
// the cells outside the pillar lattice (bonus levels too: each has a plan of
// its own).
TEST(ShippedSet, NoTwoLevelsAreNearCopies) {
    std::vector<Level> levels;
    for (const Shipped& s : kShipped) {
        Level level;
        std::string error;
        ASSERT_TRUE(readLevelFile(std::string(VD_GAME_DIR) + "/" + s.fileName, level, error))
            << error;
        // Levels are pushed in table order, so levels[i] belongs to kShipped[i] in the message
        // below. A failed read ends the test before the two lists could drift apart.
        levels.push_back(level);
    }
    // Each unordered pair is compared once because j starts past i. The 25 levels give 25*24/2 =
    // 300 comparisons.
    for (size_t i = 0; i < levels.size(); ++i)
        for (size_t j = i + 1; j < levels.size(); ++j) {
            const Agreement a = trackAgreement(levels[i], levels[j]);
            // The message gives both files and the counts behind the verdict, so a failure shows
            // how close the two mazes came.
            EXPECT_FALSE(a.tooAlike()) << kShipped[i].fileName << " and " << kShipped[j].fileName
                                       << " agree on " << a.same << " of " << a.cells << " cells";
        }
}
