/*
 * Pins down the key-name table behind the controls dialog: its names and codes in order against a
 * hand-written copy, the place of the arrow keys, and how keyCodeForName matches a name to a code.
 */
#include <gtest/gtest.h>

#include "game/controls/key_table.h"
#include "support/case_name.h"

using namespace vindrel;

namespace {

struct Row {
    const char* name;
    int code;
};

// The dialog's lists in their order, written out by hand.
constexpr Row kExpected[] = {
    {"A", 65},         {"B", 66},          {"C", 67},          {"D", 68},
    {"E", 69},         {"F", 70},          {"G", 71},          {"H", 72},
    {"I", 73},         {"J", 74},          {"K", 75},          {"L", 76},
    {"M", 77},         {"N", 78},          {"O", 79},          {"P", 80},
    {"Q", 81},         {"R", 82},          {"S", 83},          {"T", 84},
    {"U", 85},         {"V", 86},          {"W", 87},          {"X", 88},
    {"Y", 89},         {"Z", 90},          {"0", 48},          {"1", 49},
    {"2", 50},         {"3", 51},          {"4", 52},          {"5", 53},
    {"6", 54},         {"7", 55},          {"8", 56},          {"9", 57},
    {"Numpad 0", 96},  {"Numpad 1", 97},   {"Numpad 2", 98},   {"Numpad 3", 99},
    {"Numpad 4", 100}, {"Numpad 5", 101},  {"Numpad 6", 102},  {"Numpad 7", 103},
    {"Numpad 8", 104}, {"Numpad 9", 105},  {"Spacebar", 32},   {"Enter", 13},
    {"Tab", 9},        {"Shift", 16},      {"Left Arrow", 37}, {"Right Arrow", 39},
    {"Up Arrow", 38},  {"Down Arrow", 40}, {"Insert", 45},     {"Delete", 46},
    {"End", 35},
};

}  // namespace

TEST(KeyNameTable, HoldsEveryNameWithItsCodeInListOrder) {
    // The sizes must agree first, or the loop below would index past the end of kExpected.
    ASSERT_EQ(KeyNameTable.size(), std::size(kExpected));
    for (size_t i = 0; i < KeyNameTable.size(); ++i) {
        // SCOPED_TRACE tags any failure with the index of the row that differs.
        SCOPED_TRACE(i);
        EXPECT_EQ(KeyNameTable[i].name, kExpected[i].name);
        EXPECT_EQ(KeyNameTable[i].code, kExpected[i].code);
    }
}

TEST(KeyNameTable, ArrowsStandSeventhToFourthFromTheEnd) {
    // The dialog's Default and first opening pick entries (count - 7 + k).
    const size_t n = KeyNameTable.size();
    // With the 57 rows above, n - 7 is 50, the first arrow. Adding a row after End would move the
    // arrows away from these offsets.
    EXPECT_EQ(KeyNameTable[n - 7].name, "Left Arrow");
    EXPECT_EQ(KeyNameTable[n - 6].name, "Right Arrow");
    EXPECT_EQ(KeyNameTable[n - 5].name, "Up Arrow");
    EXPECT_EQ(KeyNameTable[n - 4].name, "Down Arrow");
}

struct LookupCase {
    const char* name;
    int code;  // -1: no row matches
};

class KeyNameLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(KeyNameLookup, MatchesWholeNamesExactly) {
    // got tests false when no row matches the name.
    const auto got = keyCodeForName(GetParam().name);
    if (GetParam().code < 0) {
        // The streamed message is evaluated only when the expectation fails, so *got is read only
        // when a match was found.
        EXPECT_FALSE(got) << "matched " << *got;
    } else {
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, GetParam().code);
    }
}

// The misses show that matching is exact. Case counts, spaces are neither trimmed nor collapsed,
// and a prefix such as "Numpad" matches nothing. Names missing from the table, like "F3" or
// "Space" (the table says "Spacebar"), find nothing either.
INSTANTIATE_TEST_SUITE_P(Names, KeyNameLookup,
                         ::testing::Values(LookupCase{"Q", 81}, LookupCase{"Numpad 4", 100},
                                           LookupCase{"Enter", 13}, LookupCase{"End", 35},
                                           LookupCase{"a", -1}, LookupCase{"left arrow", -1},
                                           LookupCase{" Tab", -1}, LookupCase{"Tab ", -1},
                                           LookupCase{"Numpad  4", -1}, LookupCase{"Numpad", -1},
                                           LookupCase{"", -1}, LookupCase{"F3", -1},
                                           LookupCase{"Space", -1}),
                         [](const auto& i) { return vdtest::caseName(i.param.name); });
