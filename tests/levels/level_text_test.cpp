/*
 * Checks the compiler between level source text and the binary level file: parsing the header and
 * map, the byte layout that encodeLevel writes, decoding back, and the diagnostics for bad text.
 * Each error case must produce exactly one error, with its line and message.
 */
#include <gtest/gtest.h>

#include "level_fixtures.h"
#include "level_format.h"
#include "level_text.h"

using namespace levelc;
using levelfixtures::ringRows;
using levelfixtures::sourceText;

namespace {

// Each of the three values fills the low byte of a pair whose high byte is zero.
std::vector<uint8_t> record(int column, int row, int type) {
    return {static_cast<uint8_t>(column), 0, static_cast<uint8_t>(row), 0,
            static_cast<uint8_t>(type),   0};
}

}  // namespace

TEST(LevelText, CompilesEverySymbolToItsRecordByteForByte) {
    std::vector<std::string> rows(kRows, std::string(20, '#'));
    rows[0] = ".:#%&FSRK~..........";
    const ParsedLevel parsed = parseLevelText(sourceText(rows, "; tiny\ntheme: target\n"));
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front().message;
    EXPECT_EQ(parsed.themeColumn, 3);
    EXPECT_EQ(parsed.firstRowLine, 3);

    const std::vector<uint8_t> bytes = encodeLevel(parsed.level);
    ASSERT_EQ(bytes.size(), 2880u);
    // Row 0 in symbol order, then road up to column 19.
    std::vector<uint8_t> expected;
    // Some symbols share a cell type and differ only in tile row, such as '.' and ':'.
    for (const auto& r :
         {record(3, 0, 1), record(3, 7, 1), record(3, 1, 2), record(3, 6, 2), record(3, 8, 2),
          record(3, 2, 4), record(3, 3, 6), record(3, 4, 8), record(3, 5, 12), record(3, 0, 16)})
        expected.insert(expected.end(), r.begin(), r.end());
    for (int c = 10; c < 20; ++c) {
        const auto r = record(3, 0, 1);
        expected.insert(expected.end(), r.begin(), r.end());
    }
    for (int i = 20; i < kCellCount; ++i) {
        const auto r = record(3, 1, 2);
        expected.insert(expected.end(), r.begin(), r.end());
    }
    EXPECT_EQ(bytes, expected);
}

// bonus comes last in the theme list, so the records carry tile column 5. The last six bytes are
// row 23, column 19.
TEST(LevelText, CellsRunRowByRowFromTheTop) {
    std::vector<std::string> rows(kRows, std::string(20, '#'));
    rows[1][2] = 'F';  // record 1 x 20 + 2, byte offset 132
    rows[23][19] = 'K';
    const std::vector<uint8_t> bytes =
        encodeLevel(parseLevelText(sourceText(rows, "theme: bonus\n")).level);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 132, bytes.begin() + 138), record(5, 2, 4));
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 6, bytes.end()), record(5, 5, 12));
}

TEST(LevelText, SkipsCommentsBlankLinesAndCarriageReturns) {
    std::string text = "\n; a level\n\ntheme: madman   \r\n; the map:\r\n";
    const std::vector<std::string> rows = ringRows();
    for (size_t r = 0; r < rows.size(); ++r) {
        text += rows[r] + "\r\n";
        if (r == 5) text += "; halfway\n";
    }
    text += "\n\n";
    const ParsedLevel parsed = parseLevelText(text);
    ASSERT_TRUE(parsed.ok()) << formatDiagnostic("x.txt", parsed.errors.front());
    EXPECT_EQ(parsed.themeColumn, 1);
    EXPECT_EQ(parsed.firstRowLine, 6);
    EXPECT_EQ(parsed.level.at(0, 12).cellType, cell::kSpecialFlag);
    EXPECT_EQ(parsed.level.at(10, 23).cellType, cell::kFlag);
}

TEST(LevelText, DecodesWhatItEncodes) {
    const ParsedLevel parsed = parseLevelText(sourceText(ringRows()));
    Level back;
    std::string error;
    ASSERT_TRUE(decodeLevel(encodeLevel(parsed.level), back, error)) << error;
    EXPECT_EQ(back.cells, parsed.level.cells);
    for (int c = 0; c < kColumns; ++c) EXPECT_EQ(symbolOfCell(back.at(c, 0)), '.');
    // symbolOfCell maps a cell back to its source symbol.
    EXPECT_EQ(symbolOfCell({0, 4, 4}), '?');  // a flag with a rock's tile has no symbol
}

TEST(LevelText, RefusesLevelFilesOfAnotherSize) {
    Level level;
    std::string error;
    // 2874 is one record short and 2886 is one record over.
    EXPECT_FALSE(decodeLevel(std::vector<uint8_t>(2874), level, error));
    EXPECT_EQ(error, "level file has 2874 bytes, expected 2880");
    EXPECT_FALSE(decodeLevel(std::vector<uint8_t>(2886), level, error));
}

TEST(LevelText, FormatsDiagnosticsWithFileAndLine) {
    EXPECT_EQ(formatDiagnostic("a.txt", {7, "bad"}), "a.txt:7: bad");
    EXPECT_EQ(formatDiagnostic("a.txt", {0, "bad"}), "a.txt: bad");
}

struct TextErrorCase {
    const char* name;
    std::string text;
    int line;
    std::string message;
};

void PrintTo(const TextErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelTextErrors : public ::testing::TestWithParam<TextErrorCase> {};

// Each case breaks one thing, and the parser must report that fault alone.
TEST_P(LevelTextErrors, NamesTheLineAndTheFault) {
    const TextErrorCase& c = GetParam();
    const ParsedLevel parsed = parseLevelText(c.text);
    ASSERT_EQ(parsed.errors.size(), 1u);
    EXPECT_EQ(parsed.errors[0].line, c.line);
    EXPECT_EQ(parsed.errors[0].message, c.message);
}

namespace {

std::string withRow(int row, const std::string& text) {
    std::vector<std::string> rows = ringRows();
    rows[row] = text;
    return sourceText(rows);
}

// The error names the last map line: 24 for 23 rows and 26 for 25.
std::string withRows(int count) {
    std::vector<std::string> rows = ringRows();
    rows.resize(count, std::string(20, '#'));
    return sourceText(rows);
}

std::vector<TextErrorCase> textErrorCases() {
    std::vector<std::string> twelve = ringRows();
    twelve[0] = ".FFFFFFFFFFFF.......";  // twelve flags in row 0 alone
    std::vector<std::string> twoSpecial = ringRows();
    twoSpecial[2][0] = 'S';
    return {
        {"MissingHeader", sourceText(ringRows(), ""), 0,
         "missing header line 'theme: <name>' before the map"},
        {"UnknownTheme", sourceText(ringRows(), "theme: space\n"), 1,
         "unknown theme 'space' (episode, madman, what_a, target, fishbut, bonus)"},
        {"UnknownHeader", sourceText(ringRows(), "theme: episode\nmusic: loud\n"), 2,
         "unknown header 'music'"},
        {"SecondTheme", sourceText(ringRows(), "theme: episode\n;\ntheme: bonus\n"), 3,
         "second theme header (the first is on line 1)"},
        {"TooFewRows", withRows(23), 24, "map has 23 rows, expected 24"},
        {"TooManyRows", withRows(25), 26, "map has 25 rows, expected 24"},
        {"ShortRow", withRow(3, std::string(19, '.')), 5,
         "map row 3 has 19 characters, expected 20"},
        {"LongRow", withRow(0, std::string(21, '.')), 2,
         "map row 0 has 21 characters, expected 20"},
        {"UnknownCharacter", withRow(4, ".##x###############."), 6,
         "unknown character 'x' in column 3"},
        {"Tab", withRow(4, ".#\t################."), 6, "unknown character 0x09 in column 2"},
        {"TwelveFlags", sourceText(twelve), 2, "more than 11 flags (the 12th is in column 12)"},
        {"TwoSpecialFlags", sourceText(twoSpecial), 14,
         "more than one special flag (the first is on line 4)"},
    };
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Cases, LevelTextErrors, ::testing::ValuesIn(textErrorCases()),
                         [](const auto& info) { return std::string(info.param.name); });
