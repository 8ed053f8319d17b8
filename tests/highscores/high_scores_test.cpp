// The high-score table: its records byte for byte, the name rules, entering a
// score in its place, the files an update leaves, and what happens when the
// files fail or the program is killed in the middle of an update.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <stdexcept>

#include "game/frontend/data_folder.h"
#include "game/frontend/high_score_form.h"
#include "high_scores_fixture.h"
#include "platform/files.h"
#include "platform/program.h"

using namespace vindrel;
using namespace vindrel::hstest;

namespace {

// A record never filled: every one of its bytes is zero.
const std::vector<uint8_t> kZeroRecord(kHighScoreRecordLength, 0);

// Record n, counted from 1, covers bytes (n - 1) * length up to n * length; the table must hold at
// least n records.
std::vector<uint8_t> record(const std::vector<uint8_t>& table, int n) {
    return {table.begin() + (n - 1) * kHighScoreRecordLength,
            table.begin() + n * kHighScoreRecordLength};
}

bool windowShown() {
    return High_Score_Form::loaded() && High_Score_Form::loaded()->isVisible();
}

}  // namespace

// ---- Records ---------------------------------------------------------------

TEST(HighScoreRecord, IsTwentyThreeLittleEndianBytesWithTheNameFilledWithSpaces) {
    // Read little-endian, 0x01020304 is stored as 04 03 02 01, level 25 as 25 0, and stage -3 as
    // FD FF.
    const std::vector<uint8_t> expected = {'A',  'C',  'E',  ' ', ' ', ' ',  ' ', ' ',
                                           ' ',  ' ',  ' ',  ' ', ' ', ' ',  ' ', 0x04,
                                           0x03, 0x02, 0x01, 25,  0,   0xFD, 0xFF};
    const HighScoreEntry e = entry("ACE", 0x01020304, 25, -3);
    EXPECT_EQ(packHighScoreRecord(e), expected);
    const HighScoreEntry back = readHighScoreRecord(expected, 1);
    EXPECT_EQ(nameOf(back), "ACE            ");
    EXPECT_EQ(back.Points, 0x01020304);
    EXPECT_EQ(back.Level, 25);
    EXPECT_EQ(back.Stage, -3);
}

TEST(HighScoreRecord, NegativePointsAreTwosComplement) {
    const auto bytes = packHighScoreRecord(entry("", -2));
    // Bytes 15 to 18 hold the points, and -2 is FE FF FF FF.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 15, bytes.begin() + 19),
              (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(readHighScoreRecord(bytes, 1).Points, -2);
}

TEST(HighScoreRecord, RecordsBeyondTheEndReadAsZeroBytes) {
    // One whole record and ten bytes of the second.
    std::vector<uint8_t> table = packHighScoreRecord(entry("FIRST", 900, 4, 2));
    // The ten letters fill the first ten of the second record's fifteen name bytes.
    for (char c : std::string("SECONDNAME")) table.push_back(static_cast<uint8_t>(c));
    EXPECT_EQ(readHighScoreRecord(table, 1).Points, 900);
    const HighScoreEntry cut = readHighScoreRecord(table, 2);
    // The missing five name bytes read as zero, not as spaces.
    EXPECT_EQ(nameOf(cut), std::string("SECONDNAME") + std::string(5, '\0'));
    EXPECT_EQ(cut.Points, 0);
    // Records lying wholly past the end read as all zero bytes.
    for (int n = 3; n <= 10; ++n) {
        const HighScoreEntry e = readHighScoreRecord(table, n);
        EXPECT_EQ(nameOf(e), std::string(15, '\0')) << "record " << n;
        EXPECT_EQ(e.Points, 0);
        EXPECT_EQ(e.Level, 0);
        EXPECT_EQ(e.Stage, 0);
    }
}

TEST(HighScoreRecord, PrintedNameDropsOuterSpacesAndZeroCharacters) {
    EXPECT_EQ(printedName(entry("  A B  ", 1)), QStringLiteral("A B"));
    EXPECT_EQ(printedName(entry("   ", 1)), QString());
    // An empty table reads as zero bytes, which print as no name.
    EXPECT_EQ(printedName(readHighScoreRecord({}, 1)), QString());
    HighScoreEntry latin = entry("", 1);
    latin.Player[0] = static_cast<char>(0xC9);  // É in the ANSI code page
    EXPECT_EQ(printedName(latin), QString(QChar(0xC9)));
}

// Names are in the ANSI code page (1252), not Latin-1: 0x80-0x9F are letters
// and signs.
TEST(HighScoreRecord, PrintedNameReadsTheAnsiCodePage) {
    HighScoreEntry e = entry("", 1);
    const std::string bytes = "\x80\x8A\x8C\x9F\x93X\x94\xFF";
    std::copy(bytes.begin(), bytes.end(), e.Player.begin());
    // Each of the eight bytes gives exactly one character.
    EXPECT_EQ(printedName(e), QStringLiteral("\u20AC\u0160\u0152\u0178\u201CX\u201D\u00FF"));
}

// ---- Names -----------------------------------------------------------------

struct NameCase {
    const char* label;
    QString answer;
    // The expected bytes are padded with spaces to kHighScoreNameLength before they are compared.
    std::string stored;  // without the filling spaces
};

class NameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRule, IsStoredUpperCaseCutToFifteen) {
    const auto name = highScoreName(GetParam().answer);
    std::string expected = GetParam().stored;
    expected.resize(kHighScoreNameLength, ' ');
    EXPECT_EQ(std::string(name.begin(), name.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NameRule,
    ::testing::Values(
        NameCase{"CancelOrEmpty", QString(), "Top Racer"},
        NameCase{"LowerCase", QStringLiteral("speedy"), "SPEEDY"},
        NameCase{"TwentyOneCharacters", QStringLiteral("racing ace number one"), "RACING ACE NUMB"},
        NameCase{"ThreeSpacesStaySpaces", QStringLiteral("   "), "   "},
        NameCase{"ExactlyFifteen", QStringLiteral("abcdefghijklmno"), "ABCDEFGHIJKLMNO"},
        NameCase{"SixteenLosesTheLast", QStringLiteral("abcdefghijklmnop"), "ABCDEFGHIJKLMNO"},
        NameCase{"AnsiLetterUpperCased", QString(QChar(0xE9)), "\xC9"},
        NameCase{"NoAnsiFormIsQuestionMark", QString(QChar(0x416)), "?"},
        // Upper case in the ANSI code page, one byte for one character.
        NameCase{"LettersOf0x80To0x9FUpperCased", QStringLiteral("\u0161\u0153\u017E\u00FF"),
                 "\x8A\x8C\x8E\x9F"},
        NameCase{"LatinLettersUpperCased", QStringLiteral("\u00E0\u00E7\u00F8\u00FE"),
                 "\xC0\xC7\xD8\xDE"},
        NameCase{"CapitalsAndSignsStay", QStringLiteral("\u0160\u20AC\u2122\u201C\u00F7\u00C0"),
                 "\x8A\x80\x99\x93\xF7\xC0"},
        // No capital of their own in the code page: kept as they are.
        NameCase{"SharpSStaysOneCharacter", QStringLiteral("stra\u00DFe"),
                 "STRA\xDF"
                 "E"},
        NameCase{"MicroAndFHookStay", QStringLiteral("\u00B5\u0192"), "\xB5\x83"},
        NameCase{"FifteenOfThe0x80To0x9FLettersFit", QString(16, QChar(0x0161)),
                 std::string(15, '\x8A')},
        NameCase{"ControlCharactersAreQuestionMarks", QStringLiteral("a\tb\u0081c\u009D\u007F"),
                 "A?B?C??"},
        NameCase{"ACharacterBeyondSixteenBitsIsOneQuestionMark", QStringLiteral("x\U0001F600y"),
                 "X?Y"}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Sorting ---------------------------------------------------------------

TEST(HighScoreSort, NewEntryLandsBelowTheLastWithAtLeastItsPoints) {
    // Ten table entries and the new one in the eleventh slot; after sorting, the eleventh slot
    // holds whatever drops off.
    std::array<HighScoreEntry, 11> t;
    const int32_t points[] = {900, 500, 500, 500, 100, 90, 80, 70, 60, 50};
    for (int i = 0; i < 10; ++i) t[i] = entry("OLD" + std::to_string(i + 1), points[i]);
    t[10] = entry("NEW", 500);
    // Sorted high to low, stably: the new 500 follows the three old 500s at index 4, OLD5 moves to
    // 5, and OLD10 falls into the last slot.
    sortHighScores(t);
    EXPECT_EQ(nameOf(t[4]).substr(0, 3), "NEW");
    EXPECT_EQ(nameOf(t[3]).substr(0, 4), "OLD4");
    EXPECT_EQ(nameOf(t[5]).substr(0, 4), "OLD5");
    EXPECT_EQ(nameOf(t[10]).substr(0, 5), "OLD10");
}

TEST(HighScoreSort, UnsortedTableIsSortedStably) {
    std::array<HighScoreEntry, 11> t;
    // The 9s at indices 1, 4 and 10 come first in index order, then 7 (index 5), the 5s (0, 2, 8),
    // 2 (9), 1 (7) and the 0s (3, 6).
    const int32_t points[] = {5, 9, 5, 0, 9, 7, 0, 1, 5, 2, 9};
    for (int i = 0; i < 11; ++i) t[i] = entry(std::to_string(i), points[i]);
    sortHighScores(t);
    std::string order;
    // Each name is cut at its first filling space.
    for (const auto& e : t) order += nameOf(e).substr(0, nameOf(e).find(' ')) + ",";
    EXPECT_EQ(order, "1,4,10,5,0,2,8,9,7,3,6,");
}

// ---- Entering a score --------------------------------------------------------

using CheckHighScoreTest = HighScoreTest;

TEST_F(CheckHighScoreTest, FirstTableEverHoldsTheNewEntryAndNineZeroRecords) {
    answer = QStringLiteral("racer");
    endGame(500, 3, 2);
    ASSERT_EQ(nameBoxes.size(), 1u);
    EXPECT_EQ(nameBoxes[0].prompt, QStringLiteral("Please Enter Name (Max 15 Chars)"));
    EXPECT_EQ(nameBoxes[0].title, QStringLiteral("ENTER NAME-High Score"));
    const auto table = fileBytes(path("hspoints.dat"));
    ASSERT_TRUE(table);
    // 230 bytes is ten records of 23 bytes each.
    ASSERT_EQ(table->size(), 230u);
    EXPECT_EQ(record(*table, 1), packHighScoreRecord(entry("RACER", 500, 3, 2)));
    for (int n = 2; n <= 10; ++n) EXPECT_EQ(record(*table, n), kZeroRecord) << "record " << n;
    // The backup holds the previous table, here the empty file made when the table was first
    // opened.
    EXPECT_EQ(fileBytes(path("hspoints.bck")), std::vector<uint8_t>{});
    // The lock file stays in the folder after the update.
    EXPECT_EQ(folderNames(),
              (std::vector<std::string>{"hspoints.bck", "hspoints.dat", "hspoints.lck"}));
    EXPECT_TRUE(windowShown());
    EXPECT_TRUE(messages.empty());
}

TEST_F(CheckHighScoreTest, ScoreZeroNeverAsksAndWritesNoTable) {
    endGame(0);
    EXPECT_TRUE(nameBoxes.empty());
    // Opening the table made the empty file, as reading it always does.
    EXPECT_EQ(fileBytes(path("hspoints.dat")), std::vector<uint8_t>{});
    // Without an entry there is no backup and no left-over new table.
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"hspoints.dat", "hspoints.lck"}));
    EXPECT_FALSE(windowShown());
}

TEST_F(CheckHighScoreTest, ScoreEqualToTheTenthIsNotEntered) {
    const auto old = tableBytes(tableOf({1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}));
    writeBytes(path("hspoints.dat"), old);
    endGame(100);
    EXPECT_TRUE(nameBoxes.empty());
    // A score equal to the tenth leaves the file unchanged byte for byte.
    EXPECT_EQ(fileBytes(path("hspoints.dat")), old);
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"hspoints.dat", "hspoints.lck"}));
    EXPECT_FALSE(windowShown());
}

TEST_F(CheckHighScoreTest, OneAboveTheTenthEntersAndTheOldTenthLeaves) {
    const auto oldEntries = tableOf({1000, 900, 800, 700, 600, 500, 400, 300, 200, 100});
    const auto old = tableBytes(oldEntries);
    writeBytes(path("hspoints.dat"), old);
    answer = QStringLiteral("x");
    endGame(101, 7, 1);
    const auto table = fileBytes(path("hspoints.dat"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 230u);
    // Records 1 to 9 are unchanged, the new entry takes record 10, and the old 100 leaves.
    for (int n = 1; n <= 9; ++n) EXPECT_EQ(record(*table, n), record(old, n)) << "record " << n;
    EXPECT_EQ(record(*table, 10), packHighScoreRecord(entry("X", 101, 7, 1)));
    EXPECT_EQ(fileBytes(path("hspoints.bck")), old);
    EXPECT_TRUE(windowShown());
}

TEST_F(CheckHighScoreTest, EqualPointsArePlacedDirectlyBelow) {
    writeBytes(path("hspoints.dat"),
               tableBytes(tableOf({1000, 900, 800, 700, 500, 400, 300, 200, 100, 50})));
    answer = QStringLiteral("same");
    endGame(500);
    // SAME goes directly below the old P500, P400 moves down one, and P50 drops off, so record 10
    // is the 100.
    EXPECT_EQ(nameOf(tableEntry(5)).substr(0, 4), "P500");
    EXPECT_EQ(nameOf(tableEntry(6)).substr(0, 4), "SAME");
    EXPECT_EQ(nameOf(tableEntry(7)).substr(0, 4), "P400");
    EXPECT_EQ(tableEntry(10).Points, 100);
}

TEST_F(CheckHighScoreTest, CancelAndEmptyNameStoreTopRacerInMixedCase) {
    answer = QString();
    endGame(300);
    // The default name keeps its mixed case; only typed names are upper-cased.
    EXPECT_EQ(nameOf(tableEntry(1)), "Top Racer      ");
}

TEST_F(CheckHighScoreTest, LongAnswerIsCutAndUpperCased) {
    answer = QStringLiteral("racing ace number one");
    endGame(300);
    EXPECT_EQ(nameOf(tableEntry(1)), "RACING ACE NUMB");
}

TEST_F(CheckHighScoreTest, ThreeSpacesAreStoredAsSpacesAndPrintAsNothing) {
    answer = QStringLiteral("   ");
    endGame(300);
    EXPECT_EQ(nameOf(tableEntry(1)), std::string(15, ' '));
    EXPECT_EQ(printedName(tableEntry(1)), QString());
}

// A logout or kill while the name box is up hides the box, which then
// answers like Cancel (or with what was typed so far): no entry is made.
TEST_F(CheckHighScoreTest, ProgramEndingWhileTheNameBoxIsUpWritesNothing) {
    const auto old = tableBytes(tableOf({1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}));
    writeBytes(path("hspoints.dat"), old);
    for (const QString& typed : {QString(), QStringLiteral("spe")}) {
        // A handler that does nothing lets EndProgram return, so the name box still hands back its
        // answer.
        platform::setEndProgramHandler([] {});
        platform::setInputBoxHandler([&](const platform::MsgBoxRequest&) {
            // The program ends before the box answers, whether with nothing or with a partly typed
            // name.
            platform::EndProgram();
            return typed;
        });
        endGame(5000);
        // The default end-program behaviour is put back before anything is checked.
        platform::setEndProgramHandler({});
        EXPECT_EQ(fileBytes(path("hspoints.dat")), old) << typed.toStdString();
        // No backup was written and no new table was left behind.
        EXPECT_EQ(folderNames(), (std::vector<std::string>{"hspoints.dat", "hspoints.lck"}));
        EXPECT_FALSE(windowShown());
    }
}

TEST_F(CheckHighScoreTest, WonGameIsEnteredAtLevelTwentyFiveStageThree) {
    answer = QStringLiteral("champ");
    endGame(250000, 25, 3);
    EXPECT_EQ(tableEntry(1).Level, 25);
    EXPECT_EQ(tableEntry(1).Stage, 3);
    EXPECT_EQ(tableEntry(1).Points, 250000);
}

TEST_F(CheckHighScoreTest, AnExistingBackupIsReplacedByThePreviousTable) {
    // Stray bytes in the backup show that the update overwrites it rather than keeping it.
    writeBytes(path("hspoints.bck"), {1, 2, 3});
    const auto first = tableBytes(tableOf({50, 40, 30, 20, 10, 9, 8, 7, 6, 5}));
    writeBytes(path("hspoints.dat"), first);
    answer = QStringLiteral("one");
    endGame(60);
    EXPECT_EQ(fileBytes(path("hspoints.bck")), first);
    const auto second = fileBytes(path("hspoints.dat"));
    answer = QStringLiteral("two");
    endGame(70);
    // The second update backs up the table the first update wrote.
    EXPECT_EQ(fileBytes(path("hspoints.bck")), second);
    EXPECT_EQ(nameOf(tableEntry(1)).substr(0, 3), "TWO");
    EXPECT_EQ(nameOf(tableEntry(2)).substr(0, 3), "ONE");
    EXPECT_EQ(folderNames(),
              (std::vector<std::string>{"hspoints.bck", "hspoints.dat", "hspoints.lck"}));
}

TEST_F(CheckHighScoreTest, ALeftOverNewTableFromAnEarlierKillIsReplaced) {
    // A left-over tmppoints.dat is there before the update and gone from the folder list after it.
    writeBytes(path("tmppoints.dat"), std::vector<uint8_t>(500, 0xAA));
    answer = QStringLiteral("a");
    endGame(10);
    EXPECT_EQ(folderNames(),
              (std::vector<std::string>{"hspoints.bck", "hspoints.dat", "hspoints.lck"}));
    EXPECT_EQ(fileBytes(path("hspoints.dat"))->size(), 230u);
}

// Tables the game never wrote: the update reads what it can and writes ten
// good records; the backup keeps the file exactly as it was.
struct BadTable {
    const char* label;
    // An empty optional writes no file at all.
    std::optional<std::vector<uint8_t>> bytes;  // nothing: no file
    // When damaged is true, the original bytes go to hspoints.bad and the update starts from an
    // empty table.
    bool damaged;                               // put aside, the update starts empty
};

class BadTableTest : public HighScoreTest, public ::testing::WithParamInterface<BadTable> {};

TEST_P(BadTableTest, NextUpdateWritesTenGoodRecords) {
    if (GetParam().bytes) writeBytes(path("hspoints.dat"), *GetParam().bytes);
    answer = QStringLiteral("fixer");
    // 2,000,000,000 points beat any record garbage() can make.
    endGame(2000000000, 9, 2);
    const auto table = fileBytes(path("hspoints.dat"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 230u);
    EXPECT_EQ(record(*table, 1), packHighScoreRecord(entry("FIXER", 2000000000, 9, 2)));
    if (GetParam().damaged) {
        // The damaged file is put aside byte for byte; the backup is then the empty table the
        // update started from, and exactly one message is shown.
        EXPECT_EQ(fileBytes(path("hspoints.bad")), GetParam().bytes);
        EXPECT_EQ(fileBytes(path("hspoints.bck")), std::vector<uint8_t>{});
        EXPECT_EQ(folderNames(), (std::vector<std::string>{"hspoints.bad", "hspoints.bck",
                                                           "hspoints.dat", "hspoints.lck"}));
        EXPECT_EQ(messages.size(), 1u);
    } else {
        // A missing table counts as the empty file that opening it created.
        EXPECT_EQ(fileBytes(path("hspoints.bck")),
                  GetParam().bytes.value_or(std::vector<uint8_t>{}));
        EXPECT_EQ(folderNames(),
                  (std::vector<std::string>{"hspoints.bck", "hspoints.dat", "hspoints.lck"}));
        EXPECT_TRUE(messages.empty());
    }
    // Showing again says nothing more, because the damaged table was met only once.
    ShowHighScores();
    EXPECT_EQ(messages.size(), GetParam().damaged ? 1u : 0u);
}

std::vector<uint8_t> garbage(size_t n) {
    std::vector<uint8_t> g(n);
    // A fixed seed gives the same bytes on every run; each byte is bits 16 to 23 of the state.
    uint32_t s = 12345;
    for (auto& b : g) {
        s = s * 1103515245u + 12345u;
        b = static_cast<uint8_t>(s >> 16);
    }
    // Keep every record's points below the test's score.
    for (size_t r = 0; r + 19 <= n; r += kHighScoreRecordLength) g[r + 18] &= 0x3F;
    return g;
}

INSTANTIATE_TEST_SUITE_P(Shapes, BadTableTest,
                         ::testing::Values(BadTable{"Missing", std::nullopt, false},
                                           BadTable{"Empty", std::vector<uint8_t>{}, false},
                                           BadTable{"Short", garbage(50), true},
                                           BadTable{"OverLong", garbage(300), true},
                                           BadTable{"Garbage", garbage(230), true}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- Tables longer than ten records -------------------------------------------

struct LongCase {
    const char* label;
    uintmax_t size;  // of the file: the ten records, one byte that is none, a hole
};

class LongTable : public HighScoreTest, public ::testing::WithParamInterface<LongCase> {};

// Only the ten records of a longer table are ever read: the rest (a
// gigabyte, whose reading once froze the game) is neither read, nor shown,
// nor copied into the backup, and the next update writes ten records again.
TEST_P(LongTable, OnlyItsTenRecordsAreReadShownAndBackedUp) {
    const auto ten = tableBytes(tableOf({1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}));
    writeBytes(path("hspoints.dat"), ten);
    ShowHighScores();
    // The printed table of exactly ten records, kept as the reference.
    const QImage tenShown = High_Score_Form::instance().printed();
    {
        std::ofstream more(path("hspoints.dat"), std::ios::binary | std::ios::app);
        // One 0xFF byte just after the tenth record, then resize_file pads the file with zero
        // bytes up to the case's size.
        more.put('\xFF');
    }
    std::filesystem::resize_file(path("hspoints.dat"), GetParam().size);
    // The most bytes any read of the table gave.
    size_t most = 0;
    const HighScoreFiles real = realHighScoreFiles();
    HighScoreFiles f = real;
    // Wraps the real open to record the largest number of bytes any single read returned.
    f.open = [&](const std::string& p) {
        platform::ReadResult r = real.open(p);
        most = std::max(most, r.bytes.size());
        return r;
    };
    setHighScoreFilesForTesting(f);

    ShowHighScores();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(High_Score_Form::instance().printed(), tenShown);
    // Showing the table never shortens the file.
    EXPECT_EQ(std::filesystem::file_size(path("hspoints.dat")), GetParam().size);

    answer = QStringLiteral("long");
    endGame(5000, 8, 3);
    EXPECT_TRUE(messages.empty());
    // The backup is the ten records only, not the tail beyond them.
    ASSERT_EQ(std::filesystem::file_size(path("hspoints.bck")), ten.size());
    EXPECT_EQ(fileBytes(path("hspoints.bck")), ten);
    ASSERT_EQ(std::filesystem::file_size(path("hspoints.dat")), ten.size());
    // 5000 enters first and the old 100 drops off the end.
    auto expected = tableOf({5000, 1000, 900, 800, 700, 600, 500, 400, 300, 200});
    expected[0] = entry("LONG", 5000, 8, 3);
    EXPECT_EQ(fileBytes(path("hspoints.dat")), tableBytes(expected));
    // No read returned more than the ten records.
    EXPECT_LE(most, ten.size());
}

INSTANTIATE_TEST_SUITE_P(Sizes, LongTable,
                         ::testing::Values(LongCase{"OneByteLonger", 231},
                                           LongCase{"OneGiB", uintmax_t{1} << 30},
                                           LongCase{"EightGiB", uintmax_t{8} << 30}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- Tables that cannot be read ------------------------------------------------

enum class Unreadable { Refused, ModeZero, Pipe };

struct UnreadableCase {
    const char* label;
    Unreadable how;
    // True enters a score through endGame; false only shows the table.
    bool entering;  // a score entered at the game's end, or HIGH SCORES
};

class UnreadableTable : public HighScoreTest,
                        public ::testing::WithParamInterface<UnreadableCase> {};

// A table that is there but cannot be read is not damaged: it stays where it
// is, as it is, and the player is told that this file cannot be read.
TEST_P(UnreadableTable, IsLeftInPlaceAndNamed) {
    const UnreadableCase& c = GetParam();
    const std::string table = path("hspoints.dat");
    const auto old = tableBytes(tableOf({1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}));
    namespace fs = std::filesystem;
    switch (c.how) {
        case Unreadable::Refused:
            // As the system refuses a file of another user, whoever runs the test.
            writeBytes(table, old);
            // The platform refuses to open this one path, as it would a file it may not read.
            platform::setOpenRefusedHookForTesting(
                [table](const std::string& p) { return p == table; });
            break;
        case Unreadable::ModeZero:
            writeBytes(table, old);
            fs::permissions(table, fs::perms::none);
            // If the file still opens, this user ignores mode 000, so read and write are restored
            // before skipping, letting cleanup reach the file.
            if (std::ifstream(table).good()) {
                fs::permissions(table, fs::perms::owner_read | fs::perms::owner_write);
                GTEST_SKIP() << "this user reads mode 000 files (root); the Refused cases "
                                "hold the same";
            }
            break;
        case Unreadable::Pipe:
            // A named pipe stands where the table file should be.
            ASSERT_EQ(mkfifo(table.c_str(), 0644), 0);
            break;
    }
    answer = QStringLiteral("ace");
    if (c.entering)
        endGame(5000);
    else
        ShowHighScores();
    // The hook is removed before the checks, so fileBytes below reads the table normally.
    platform::setOpenRefusedHookForTesting({});
    if (c.how == Unreadable::ModeZero)
        fs::permissions(table, fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_EQ(messages.size(), 1u);
    const QString said = messages[0].prompt;
    EXPECT_TRUE(said.contains(QStringLiteral("The file ") + QString::fromStdString(table) +
                              QStringLiteral(" cannot be read.")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("damaged"))) << said.toStdString();
    EXPECT_EQ(messages[0].title, QStringLiteral("High Score"));
    if (c.how == Unreadable::Pipe)
        EXPECT_TRUE(fs::is_fifo(table));
    else
        EXPECT_EQ(fileBytes(table), old);
    // An unreadable table is not put aside, and no backup is made from it.
    EXPECT_FALSE(fs::exists(path("hspoints.bad")));
    EXPECT_FALSE(fs::exists(path("hspoints.bck")));
    if (c.entering) {
        // At the end of a game the message also says the score was not saved; no name is asked and
        // no window is shown.
        EXPECT_TRUE(said.contains(QStringLiteral("could not be saved"))) << said.toStdString();
        EXPECT_TRUE(nameBoxes.empty());
        EXPECT_FALSE(windowShown());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnreadableTable,
    ::testing::Values(UnreadableCase{"RefusedShown", Unreadable::Refused, false},
                      UnreadableCase{"RefusedAtTheEnd", Unreadable::Refused, true},
                      UnreadableCase{"ModeZeroShown", Unreadable::ModeZero, false},
                      UnreadableCase{"ModeZeroAtTheEnd", Unreadable::ModeZero, true},
                      UnreadableCase{"PipeShown", Unreadable::Pipe, false},
                      UnreadableCase{"PipeAtTheEnd", Unreadable::Pipe, true}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Tables the game could not have written -----------------------------------

// Record n's bytes: the name at 0..14, the points at 15..18, the level at
// 19..20, the stage at 21..22.
void put(std::vector<uint8_t>& table, int n, int at, std::initializer_list<uint8_t> bytes) {
    // Record 4 at byte 15 gives 3 * 23 + 15 = 84 when a record is 23 bytes.
    size_t i = static_cast<size_t>(n - 1) * kHighScoreRecordLength + at;
    for (uint8_t b : bytes) table[i++] = b;
}

struct ContentCase {
    const char* label;
    std::function<void(std::vector<uint8_t>&)> change;  // on a good table of ten entries
    bool usable;
};

class TableContents : public HighScoreTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(TableContents, OnlyATableTheGameCouldHaveWrittenIsShown) {
    // What an empty table prints.
    ShowHighScores();
    const QImage empty = High_Score_Form::instance().printed();
    auto bytes = tableBytes(tableOf({1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}));
    GetParam().change(bytes);
    writeBytes(path("hspoints.dat"), bytes);

    ShowHighScores();

    if (GetParam().usable) {
        EXPECT_TRUE(messages.empty());
        // A usable table stays on disk unchanged, and its entries are printed.
        EXPECT_EQ(fileBytes(path("hspoints.dat")), bytes);
        EXPECT_NE(High_Score_Form::instance().printed(), empty);
        return;
    }
    ASSERT_EQ(messages.size(), 1u);
    // The two sentences of the message are separated by a carriage return.
    EXPECT_EQ(messages[0].prompt, QStringLiteral("The high-score table is damaged and cannot be "
                                                 "read.\rA new table is started."));
    EXPECT_EQ(messages[0].title, QStringLiteral("High Score"));
    EXPECT_EQ(messages[0].style, platform::vbOKOnly | platform::vbExclamation);
    // The unusable table is put aside byte for byte, and the window prints as for an empty table.
    EXPECT_EQ(fileBytes(path("hspoints.bad")), bytes);
    EXPECT_EQ(High_Score_Form::instance().printed(), empty);
    // Met once: the next showing finds no table and says nothing.
    ShowHighScores();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(High_Score_Form::instance().printed(), empty);
}

INSTANTIATE_TEST_SUITE_P(
    Records, TableContents,
    ::testing::Values(
        ContentCase{"PointsBelow0",
                    [](auto& t) {
                        // All four points bytes set makes the points -1.
                        put(t, 4, 15, {0xFF, 0xFF, 0xFF, 0xFF});
                    },
                    false},
        ContentCase{"NameWithAControlCharacter", [](auto& t) { put(t, 4, 2, {0x01}); }, false},
        ContentCase{"NameWithDelete", [](auto& t) { put(t, 4, 2, {0x7F}); }, false},
        // The bytes the ANSI code page leaves undefined.
        ContentCase{"NameWithUndefined0x81", [](auto& t) { put(t, 4, 2, {0x81}); }, false},
        ContentCase{"NameWithUndefined0x8D", [](auto& t) { put(t, 4, 2, {0x8D}); }, false},
        ContentCase{"NameWithUndefined0x8F", [](auto& t) { put(t, 4, 2, {0x8F}); }, false},
        ContentCase{"NameWithUndefined0x90", [](auto& t) { put(t, 4, 2, {0x90}); }, false},
        ContentCase{"NameWithUndefined0x9D", [](auto& t) { put(t, 4, 2, {0x9D}); }, false},
        ContentCase{"FilledRecordWithAZeroInItsName", [](auto& t) { put(t, 4, 14, {0}); }, false},
        ContentCase{"Level0",
                    [](auto& t) {
                        // Level 0 here and 26 below are unusable, while Level1Stage1 and
                        // Level25Stage3 are usable, so the edges are levels 1 to 25 and stages 1
                        // to 3.
                        put(t, 4, 19, {0, 0});
                    },
                    false},
        ContentCase{"Level26",
                    [](auto& t) {
                        put(t, 4, 19, {26, 0});
                    },
                    false},
        ContentCase{"Stage0",
                    [](auto& t) {
                        put(t, 4, 21, {0, 0});
                    },
                    false},
        ContentCase{"Stage4",
                    [](auto& t) {
                        put(t, 4, 21, {4, 0});
                    },
                    false},
        // A record never filled is all zero bytes.
        ContentCase{"UnnamedRecordWithPoints",
                    [](auto& t) {
                        // Record 10 loses its name, level and stage but keeps its 100 points.
                        put(t, 10, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
                        put(t, 10, 19, {0, 0, 0, 0});
                    },
                    false},
        ContentCase{"Level1Stage1",
                    [](auto& t) {
                        put(t, 4, 19, {1, 0, 1, 0});
                    },
                    true},
        ContentCase{"Level25Stage3",
                    [](auto& t) {
                        put(t, 4, 19, {25, 0, 3, 0});
                    },
                    true},
        ContentCase{"Points0",
                    [](auto& t) {
                        // Record 10 with 0 points but its name, level and stage kept is still
                        // usable.
                        put(t, 10, 15, {0, 0, 0, 0});
                    },
                    true},
        ContentCase{"NameOfTheEdgesOfTheAnsiCodePage",
                    [](auto& t) {
                        put(t, 4, 0,
                            {0x20, 0x7E, 0x80, 0x82, 0x8C, 0x8E, 0x91, 0x9C, 0x9E, 0x9F, 0xA0,
                             0xFF});
                    },
                    true},
        ContentCase{"RecordsNeverFilled",
                    [](auto& t) {
                        // Records 6 to 10 become all zero bytes, the shape of records never
                        // filled.
                        for (size_t i = 5 * kHighScoreRecordLength; i < t.size(); ++i) t[i] = 0;
                    },
                    true}),
    [](const auto& info) { return std::string(info.param.label); });

// A damaged table that cannot be put aside (a folder holds the name
// "hspoints.bad") is removed instead, so the player meets it once only.
class UnmovableDamagedTable : public HighScoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(UnmovableDamagedTable, IsRemovedAndMetOnce) {
    const auto bytes = garbage(230);
    writeBytes(path("hspoints.dat"), bytes);
    // A folder with a file inside sits at hspoints.bad, so the damaged table cannot be moved onto
    // that name.
    std::filesystem::create_directories(path("hspoints.bad") + "/inside");
    answer = QStringLiteral("ace");
    const bool entered = GetParam();
    if (entered)
        endGame(5000);
    else
        ShowHighScores();
    EXPECT_EQ(messages.size(), 1u);
    // The folder in the way is left as it was.
    EXPECT_TRUE(std::filesystem::is_directory(path("hspoints.bad")));
    const auto table = fileBytes(path("hspoints.dat"));
    if (entered) {
        ASSERT_TRUE(table);
        // When a score is entered, a new table is started and the name goes to record 1 with zero
        // records after it.
        EXPECT_EQ(nameOf(tableEntry(1)), "ACE            ");
        EXPECT_EQ(record(*table, 2), kZeroRecord);
    } else {
        // When only showing, the damaged table is removed and no new one is written.
        EXPECT_FALSE(table) << "the damaged table is still there";
    }
    // A second showing finds no table and adds no message.
    ShowHighScores();
    EXPECT_EQ(messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Met, UnmovableDamagedTable, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Entering" : "Showing"; });

// Garbage whose tenth entry holds more points than the game: the table is
// put aside once, and the game's 5000 points are entered in a new one.
TEST_F(CheckHighScoreTest, AGarbageTableIsPutAsideAndTheScoreEntersANewOne) {
    auto bytes = garbage(230);
    put(bytes, 10, 15, {0x3E, 0x71, 0xBA, 0x47});  // 1,203,401,022
    writeBytes(path("hspoints.dat"), bytes);
    answer = QStringLiteral("ace");
    endGame(5000, 4, 1);
    ASSERT_EQ(nameBoxes.size(), 1u);
    EXPECT_EQ(nameOf(tableEntry(1)), "ACE            ");
    EXPECT_EQ(tableEntry(1).Points, 5000);
    // Record 2 of the new table is zero, so the new table started empty rather than from the
    // garbage.
    EXPECT_EQ(record(*fileBytes(path("hspoints.dat")), 2), kZeroRecord);
    EXPECT_EQ(fileBytes(path("hspoints.bad")), bytes);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(windowShown());
}

// ---- Failures ----------------------------------------------------------------

// The file operations of an update, each of which may fail: the table read
// before the name box and again after it, the backup written, and the table
// replaced.
enum class Step { OpenTable, ReopenTable, WriteBackup, WriteTable };

struct FailCase {
    const char* label;
    Step step;
    // A count of 1000 is above kHighScoreTries, so that step never succeeds.
    int failures;  // how many times in a row the step fails
};

class FailingStepTest : public HighScoreTest, public ::testing::WithParamInterface<FailCase> {
protected:
    void SetUp() override {
        HighScoreTest::SetUp();
        old = tableBytes(tableOf({1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}));
        writeBytes(path("hspoints.dat"), old);
        // A two-byte backup shows whether a successful update replaced it.
        writeBytes(path("hspoints.bck"), {9, 9});
        const HighScoreFiles real = realHighScoreFiles();
        HighScoreFiles f = real;
        // Counts the step's tries until it first succeeds.
        auto fails = [this](Step s) {
            if (s != GetParam().step || succeeded) return false;
            ++tries;
            succeeded = tries > GetParam().failures;
            return !succeeded;
        };
        f.open = [=, this](const std::string& p) {
            // The same open counts as OpenTable before the name box and as ReopenTable after it,
            // because the input handler sets nameAsked.
            if (p == path("hspoints.dat") && fails(nameAsked ? Step::ReopenTable : Step::OpenTable))
                return platform::ReadResult{platform::ReadStatus::Unreadable, {}, false};
            return real.open(p);
        };
        f.replace = [=, this](const std::string& p, const std::vector<uint8_t>& b) {
            if (p == path("hspoints.bck") && fails(Step::WriteBackup)) return false;
            if (p == path("hspoints.dat") && fails(Step::WriteTable)) return false;
            return real.replace(p, b);
        };
        setHighScoreFilesForTesting(f);
        platform::setInputBoxHandler([this](const platform::MsgBoxRequest& r) {
            nameBoxes.push_back(r);
            // Marks that the name box was shown, so later opens of the table count as reopens.
            nameAsked = true;
            return QStringLiteral("new");
        });
    }
    std::vector<uint8_t> old;
    int tries = 0;
    bool succeeded = false;
    bool nameAsked = false;
};

TEST_P(FailingStepTest, IsRetriedABoundedNumberOfTimes) {
    endGame(5000);
    const bool givesUp = GetParam().failures >= kHighScoreTries;
    // A step that fails kHighScoreTries - 1 times succeeds on try kHighScoreTries; one that keeps
    // failing stops after exactly kHighScoreTries tries.
    EXPECT_EQ(tries, givesUp ? kHighScoreTries : GetParam().failures + 1);
    if (givesUp) {
        EXPECT_EQ(fileBytes(path("hspoints.dat")), old);
        // Giving up leaves no left-over new table in the folder.
        EXPECT_EQ(folderNames(),
                  (std::vector<std::string>{"hspoints.bck", "hspoints.dat", "hspoints.lck"}));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, QStringLiteral("High Score"));
        // The message names the data folder.
        EXPECT_TRUE(messages[0].prompt.contains(QString::fromStdString(folder)))
            << messages[0].prompt.toStdString();
        EXPECT_TRUE(messages[0].prompt.contains(QStringLiteral("could not be saved")));
        EXPECT_FALSE(windowShown());
        // Without the table there is nothing to compare with: no name asked.
        EXPECT_EQ(nameBoxes.size(), GetParam().step == Step::OpenTable ? 0u : 1u);
    } else {
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(nameOf(tableEntry(1)).substr(0, 3), "NEW");
        // The backup holds the old table, replacing the two-byte file.
        EXPECT_EQ(fileBytes(path("hspoints.bck")), old);
        EXPECT_EQ(folderNames(),
                  (std::vector<std::string>{"hspoints.bck", "hspoints.dat", "hspoints.lck"}));
        EXPECT_TRUE(windowShown());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStepTest,
    ::testing::Values(FailCase{"OpenFailsOnce", Step::OpenTable, 1},
                      FailCase{"OpenKeepsFailing", Step::OpenTable, 1000},
                      FailCase{"ReopenFailsTwice", Step::ReopenTable, kHighScoreTries - 1},
                      FailCase{"ReopenKeepsFailing", Step::ReopenTable, 1000},
                      FailCase{"BackupFailsOnce", Step::WriteBackup, 1},
                      FailCase{"BackupKeepsFailing", Step::WriteBackup, 1000},
                      FailCase{"WriteTableFailsTwice", Step::WriteTable, kHighScoreTries - 1},
                      FailCase{"WriteTableKeepsFailing", Step::WriteTable, 1000}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CheckHighScoreTest, MissingDataFolderTellsThePlayerOnceNamingIt) {
    DataFolder = folder + "/gone";
    endGame(700);
    EXPECT_TRUE(nameBoxes.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].prompt.contains(QString::fromStdString(DataFolder)));
    // The missing folder is reported but not created.
    EXPECT_FALSE(std::filesystem::exists(DataFolder));
    EXPECT_FALSE(windowShown());
}

TEST_F(CheckHighScoreTest, MissingDataFolderAndNoScoreSaysNothing) {
    DataFolder = folder + "/gone";
    endGame(0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CheckHighScoreTest, TableThatIsAFolderIsLeftAloneAndReported) {
    std::filesystem::create_directory(path("hspoints.dat"));
    endGame(700);
    // A folder at the table's name is neither removed nor replaced.
    EXPECT_TRUE(std::filesystem::is_directory(path("hspoints.dat")));
    EXPECT_EQ(messages.size(), 1u);
}

// A real file in the way of the backup: a folder there cannot be replaced,
// whoever runs the test. (The new table goes to a name of its own.)
TEST_F(CheckHighScoreTest, ABackupInTheWayLeavesTheTableAsItWas) {
    const auto old = tableBytes(tableOf({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    writeBytes(path("hspoints.dat"), old);
    // A folder with a file inside, at the backup's name, cannot be replaced.
    std::filesystem::create_directories(path("hspoints.bck") + std::string("/inside"));
    answer = QStringLiteral("blocked");
    endGame(99);
    EXPECT_EQ(fileBytes(path("hspoints.dat")), old);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(path("hspoints.bck")));
    // No file whose name contains ".dat." is left behind.
    for (const std::string& name : folderNames())
        EXPECT_EQ(name.find(".dat."), std::string::npos) << "left over: " << name;
}

// Something else named like the lock file: the lock cannot be taken, and the
// update goes on without it (never waiting on a pipe), leaving it as it was.
class LockInTheWay : public HighScoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LockInTheWay, TheUpdateGoesOnWithoutIt) {
    const std::string lock = path("hspoints.lck");
    const bool pipe = GetParam();
    // Either a named pipe or a folder takes the lock file's name.
    if (pipe)
        ASSERT_EQ(mkfifo(lock.c_str(), 0644), 0);
    else
        std::filesystem::create_directory(lock);
    answer = QStringLiteral("unlocked");
    endGame(700);
    // The score is entered without the lock and without any message.
    EXPECT_EQ(nameOf(tableEntry(1)).substr(0, 8), "UNLOCKED");
    EXPECT_TRUE(messages.empty());
    // Whatever stood at the lock's name is still there, of the same kind.
    EXPECT_TRUE(pipe ? std::filesystem::is_fifo(lock) : std::filesystem::is_directory(lock));
}

INSTANTIATE_TEST_SUITE_P(Things, LockInTheWay, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Pipe" : "Folder"; });

TEST_F(CheckHighScoreTest, ReadOnlyDataFolderGivesUpWithTheTableUnchanged) {
    const auto old = tableBytes(tableOf({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    writeBytes(path("hspoints.dat"), old);
    namespace fs = std::filesystem;
    // Write permission is removed for everyone.
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // If a probe file can still be written, this user ignores folder permissions, so the probe is
    // removed and the test skipped.
    if (platform::replaceFile(path("probe"), {})) {
        platform::deleteFile(path("probe"));
        GTEST_SKIP() << "this user may write into a read-only folder (root); "
                        "FailingStepTest covers the same failures";
    }
    answer = QStringLiteral("nope");
    endGame(99);
    EXPECT_EQ(fileBytes(path("hspoints.dat")), old);
    // Only the table remains: no lock, backup or new table could be created.
    EXPECT_EQ(folderNames(), std::vector<std::string>{"hspoints.dat"});
    EXPECT_EQ(messages.size(), 1u);
}

// ---- Killed in the middle ------------------------------------------------------

struct Killed : std::runtime_error {
    Killed() : std::runtime_error("killed") {}
};

struct KillCase {
    int operation;  // the n-th file operation of the update, from 1
    bool afterIt;   // killed once it is done, or just before it
};

class KillTest : public HighScoreTest, public ::testing::WithParamInterface<KillCase> {};

// An update runs five file operations: open the table, open it again once
// the name is entered, write the backup, replace the table, and open the
// table again to print it. Killed before
// or after any of them, the folder holds the old table or the new one.
TEST_P(KillTest, AlwaysLeavesATable) {
    const auto old = tableBytes(tableOf({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    writeBytes(path("hspoints.dat"), old);
    // A one-byte backup shows which table a later update backs up.
    writeBytes(path("hspoints.bck"), {7});
    int count = 0;
    const HighScoreFiles real = realHighScoreFiles();
    // Numbers every file operation (open, replace, rename, remove) in order, and throws Killed
    // just before or just after the chosen one. The exception unwinds out of endGame the way a
    // kill would stop the update.
    auto around = [&](auto run) {
        ++count;
        if (count == GetParam().operation && !GetParam().afterIt) throw Killed();
        auto result = run();
        if (count == GetParam().operation && GetParam().afterIt) throw Killed();
        return result;
    };
    HighScoreFiles f;
    f.open = [&](const std::string& p) { return around([&] { return real.open(p); }); };
    f.replace = [&](const std::string& p, const std::vector<uint8_t>& b) {
        return around([&] { return real.replace(p, b); });
    };
    f.rename = [&](const std::string& a, const std::string& b) {
        return around([&] { return real.rename(a, b); });
    };
    f.remove = [&](const std::string& p) { return around([&] { return real.remove(p); }); };
    setHighScoreFilesForTesting(f);
    answer = QStringLiteral("new");
    EXPECT_THROW(endGame(50), Killed);

    // The new 50 comes first and the old 1 drops off.
    std::vector<HighScoreEntry> expected = tableOf({50, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    expected[0] = entry("NEW", 50, 3, 2);
    const auto table = fileBytes(path("hspoints.dat"));
    ASSERT_TRUE(table) << "no table after a kill at operation " << GetParam().operation;
    // The folder holds exactly the old table or exactly the new one, never a mix.
    EXPECT_TRUE(*table == old || *table == tableBytes(expected));

    // The next start finds a folder the next update completes.
    setHighScoreFilesForTesting({});
    answer = QStringLiteral("later");
    endGame(60);
    EXPECT_EQ(nameOf(tableEntry(1)).substr(0, 5), "LATER");
    // The next update backs up whatever table the kill left behind.
    EXPECT_EQ(fileBytes(path("hspoints.bck")), table);
    EXPECT_EQ(folderNames(),
              (std::vector<std::string>{"hspoints.bck", "hspoints.dat", "hspoints.lck"}));
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, KillTest,
                         ::testing::Values(KillCase{1, false}, KillCase{1, true},
                                           KillCase{2, false}, KillCase{2, true},
                                           KillCase{3, false}, KillCase{3, true},
                                           KillCase{4, false}, KillCase{4, true},
                                           KillCase{5, false}, KillCase{5, true}),
                         [](const auto& info) {
                             // Gives names such as Before3 and After5.
                             return std::string(info.param.afterIt ? "After" : "Before") +
                                    std::to_string(info.param.operation);
                         });

// Without a data folder (no home at all) the player was told at start-up
// that nothing is kept: the table is neither shown from nor written to the
// current folder, and the end of a game asks for no name.
TEST_F(CheckHighScoreTest, WithoutADataFolderNothingIsReadOrWrittenInTheCurrentFolder) {
    const std::filesystem::path before = std::filesystem::current_path();
    // Moves into the scratch folder, so anything written to a relative path would show up here.
    std::filesystem::current_path(folder);
    writeBytes(path("hspoints.dat"),
               tableBytes(tableOf({900, 800, 600, 500, 400, 300, 200, 100, 50, 10})));
    const auto kept = fileBytes(path("hspoints.dat"));
    // Clearing DataFolder leaves the game with no data folder.
    DataFolder.clear();

    ShowHighScores();
    endGame(700);

    // The previous current folder is restored before checking, so later tests run where they
    // started.
    std::filesystem::current_path(before);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(nameBoxes.empty());
    EXPECT_FALSE(windowShown());
    EXPECT_EQ(fileBytes(path("hspoints.dat")), kept);
    // Neither a lock nor a backup was created in the current folder.
    EXPECT_EQ(folderNames(), std::vector<std::string>{"hspoints.dat"});
}
