/*
 * Tests the player controls file in the data folder. The file holds one 162-byte record: four
 * 40-byte key names and a two-byte little-endian joystick switch. The ControlFile fixture points
 * DataFolder at a fresh temporary directory, puts non-default values in the in-memory globals, and
 * records every message box instead of showing it. Each test can then write or read the file
 * directly and check what SaveControls, LoadControls and LoadKeyBindings did to the file, the
 * globals and the boxes. The KeyBindings suites run one load test over tables of well-formed and
 * damaged files.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/controls/control_settings.h"
#include "game/controls/controls_state.h"
#include "game/frontend/data_folder.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "support/peak_memory.h"
#include "support/unreadable_file.h"

using namespace vindrel;

namespace {

using Bytes = std::vector<uint8_t>;

// A record laid out by hand: four names padded with spaces to 40, then the
// switch, little-endian.
Bytes handRecord(const std::array<std::string, 4>& names, int16_t joystickSwitch) {
    // Each name fills exactly 40 bytes: shorter names are padded with spaces and longer ones are
    // cut. The result is therefore always 4*40+2 = 162 bytes.
    Bytes b;
    for (const std::string& n : names) {
        for (int i = 0; i < 40; ++i) b.push_back(i < static_cast<int>(n.size()) ? n[i] : ' ');
    }
    // The low byte goes first: 0x1234 pushes 0x34, then 0x12, and -1 pushes 0xFF twice.
    b.push_back(static_cast<uint8_t>(joystickSwitch & 0xFF));
    b.push_back(static_cast<uint8_t>((joystickSwitch >> 8) & 0xFF));
    return b;
}

// A missing fixture fails the test but still returns an empty vector. The comparison that follows
// then fails instead of touching an empty optional.
Bytes fixture(const char* name) {
    auto bytes =
        platform::readFile(std::string(VD_SOURCE_DIR) + "/tests/controls/fixtures/" + name);
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or(Bytes{});
}

class ControlFile : public ::testing::Test {
protected:
    // Each test gets its own empty data folder, so control.sav never exists at the start. The
    // handler stores each request and answers OK, so failing paths can be checked without a dialog
    // blocking the run.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        DataFolder = dir_.path().toStdString();
        KeyCodes = {1, 2, 3, 4};  // anything but the defaults
        JoystickEnabled = 0;
        // Clears the record so that any field seen after a load can only have come from that load.
        ControlSettings = {};
        platform::setMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
            boxes_.push_back(r);
            return static_cast<int>(platform::vbOK);
        });
    }
    void TearDown() override {
        // The handler captures this fixture. Resetting it keeps later tests from pushing into
        // boxes_ of a destroyed object.
        platform::setMsgBoxHandler({});
        DataFolder.clear();
    }

    // controlFilePath is built from DataFolder, so it follows any change a test makes to
    // DataFolder.
    std::string path() const { return controlFilePath(); }
    void writeFile(const Bytes& b) const {
        // trunc makes the file hold exactly b, whatever an earlier write left in it.
        std::ofstream out(path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // A missing or unreadable file reads back as an empty vector.
    Bytes readBack() const { return platform::readFile(path()).value_or(Bytes{}); }

    QTemporaryDir dir_;
    std::vector<platform::MsgBoxRequest> boxes_;
};

}  // namespace

TEST_F(ControlFile, PathIsControlSavInTheDataFolder) {
    EXPECT_EQ(path(), DataFolder + "/control.sav");
}

TEST_F(ControlFile, SaveWritesRightArrowAsElevenCharactersAndTwentyNineSpaces) {
    // The second name field spans bytes 40 to 79. The 11 characters of Right Arrow take bytes 40
    // to 50, and spaces fill bytes 51 to 79.
    ASSERT_TRUE(SaveControls("Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow", -1));
    const Bytes b = readBack();
    ASSERT_EQ(b.size(), 162u);
    EXPECT_EQ(std::string(b.begin() + 40, b.begin() + 51), "Right Arrow");
    EXPECT_EQ(std::string(b.begin() + 51, b.begin() + 80), std::string(29, ' '));
    // The whole record, byte for byte, against the committed fixture.
    EXPECT_EQ(b, fixture("arrows_joystick.sav"));
}

TEST_F(ControlFile, SaveCutsLongNamesAndWritesTheSwitchLittleEndian) {
    const std::string longName(45, 'x');
    // The 45-character name keeps its first 40 characters and the empty name becomes 40 spaces.
    // The switch 0x1234 lands at bytes 160 and 161, low byte first.
    ASSERT_TRUE(SaveControls(longName, "", "Q", "Numpad 8", 0x1234));
    const Bytes b = readBack();
    ASSERT_EQ(b.size(), 162u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 40), std::string(40, 'x'));
    EXPECT_EQ(std::string(b.begin() + 40, b.begin() + 80), std::string(40, ' '));
    EXPECT_EQ(b[160], 0x34);
    EXPECT_EQ(b[161], 0x12);
    EXPECT_EQ(b, handRecord({std::string(40, 'x'), "", "Q", "Numpad 8"}, 0x1234));
}

TEST_F(ControlFile, SaveTouchesNoneOfTheStateInMemory) {
    LoadControls();  // reads the empty file
    // A save only writes the file. Neither the record read by the last load nor KeyCodes and
    // JoystickEnabled change until the next load.
    const ControlSettingsRecord before = ControlSettings;
    KeyCodes = {65, 68, 87, 83};
    JoystickEnabled = -1;
    ASSERT_TRUE(SaveControls("Q", "W", "E", "R", 0));
    EXPECT_EQ(ControlSettings.CarLeftKey, before.CarLeftKey);
    EXPECT_EQ(ControlSettings.JoystickSwitch, before.JoystickSwitch);
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{65, 68, 87, 83}));
    EXPECT_EQ(JoystickEnabled, -1);
}

// Nothing reads past record 1: a save writes the record alone, so what a
// longer file held after it is dropped, and a huge file (sparse here) costs
// the save no memory.
TEST_F(ControlFile, SaveReplacesALongerFileByRecordOneAlone) {
    Bytes old = handRecord({"A", "B", "C", "D"}, 0);
    // Three extra bytes after a complete record, which the save must not keep.
    old.insert(old.end(), {'x', 'y', 'z'});
    writeFile(old);
    ASSERT_TRUE(SaveControls("Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow", -1));
    EXPECT_EQ(readBack(), fixture("arrows_joystick.sav"));

    std::error_code ec;
    // Grows the file to 3 GiB without writing its bytes. The test is skipped where the file system
    // refuses.
    std::filesystem::resize_file(path(), 3ull << 30, ec);
    if (ec) GTEST_SKIP() << "no sparse file of 3 GiB here: " << ec.message();
    testsupport::PeakMemory peak;
    ASSERT_TRUE(SaveControls("Q", "W", "E", "R", 0));
    // Where peak memory can be measured, growth must stay under 16 MiB, far below the file size,
    // so the save cannot be reading the old file into memory.
    if (peak.available()) {
        EXPECT_LT(peak.growthMiB(), 16.0);
    }
    EXPECT_EQ(readBack(), handRecord({"Q", "W", "E", "R"}, 0));
    EXPECT_TRUE(boxes_.empty());
}

// A link named control.sav is replaced by the settings, never written
// through: the file it pointed at keeps every byte.
TEST_F(ControlFile, SaveReplacesALinkAndLeavesItsTargetAlone) {
    const std::string target = DataFolder + "/precious.txt";
    const Bytes precious(300, 'p');
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(precious.data()),
               static_cast<std::streamsize>(precious.size()));
    // control.sav becomes a symbolic link to the 300-byte file.
    std::filesystem::create_symlink(target, path());
    ASSERT_TRUE(SaveControls("Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow", -1));
    // The save put a regular file in place of the link instead of following it.
    EXPECT_FALSE(std::filesystem::is_symlink(path()));
    EXPECT_EQ(readBack(), fixture("arrows_joystick.sav"));
    EXPECT_EQ(platform::readFile(target), precious);
}

TEST_F(ControlFile, FirstStartCreatesAnEmptyFileAndKeepsTheDefaults) {
    ASSERT_FALSE(platform::fileExists(path()));
    LoadKeyBindings();
    EXPECT_TRUE(platform::fileExists(path()));
    EXPECT_EQ(readBack().size(), 0u);
    // SetUp set the codes to {1, 2, 3, 4}, so seeing these four shows that the load reset KeyCodes
    // to its defaults.
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{37, 39, 38, 40}));
    EXPECT_EQ(JoystickEnabled, 0);
    // The cleared record: zero bytes, switch off.
    EXPECT_EQ(ControlSettings.CarLeftKey, std::string(40, '\0'));
    EXPECT_EQ(ControlSettings.JoystickSwitch, 0);
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(ControlFile, LoadLeavesAnExistingFileAsItIs) {
    // Switch -1 and names padded with spaces. The load must neither rewrite nor pad the existing
    // file.
    const Bytes rec = handRecord({"A", "D", "W", "S"}, -1);
    writeFile(rec);
    LoadControls();
    EXPECT_EQ(readBack(), rec);
    // The stored name keeps the space padding read from the file, 39 spaces after W.
    EXPECT_EQ(ControlSettings.CarUpKey, "W" + std::string(39, ' '));
    EXPECT_EQ(ControlSettings.JoystickSwitch, -1);
}

TEST_F(ControlFile, SavedFixtureLoadsBack) {
    // The record written by a save loads back to the default codes and switches the joystick on,
    // so save and load agree on the layout.
    writeFile(fixture("arrows_joystick.sav"));
    KeyCodes = {65, 66, 67, 68};
    LoadKeyBindings();
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{37, 39, 38, 40}));
    EXPECT_EQ(JoystickEnabled, -1);
}

// One load case. joystickBefore is the JoystickEnabled value set before the load, which shows
// whether a zero switch clears it.
struct BindingCase {
    const char* what;
    Bytes file;
    int16_t joystickBefore;
    std::array<int16_t, 4> codes;
    int16_t joystickAfter;
};

void PrintTo(const BindingCase& c, std::ostream* os) {
    *os << c.what;
}

// Runs every parameter inside ControlFile's temporary folder and box capture.
class KeyBindings : public ControlFile, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(KeyBindings, LoadSetsTheCodesAndTheSwitchFromTheFile) {
    const BindingCase& c = GetParam();
    writeFile(c.file);
    JoystickEnabled = c.joystickBefore;
    LoadKeyBindings();
    EXPECT_EQ(KeyCodes, c.codes);
    EXPECT_EQ(JoystickEnabled, c.joystickAfter);
    EXPECT_TRUE(boxes_.empty());
}

namespace {

// The codes that KeyCodes holds after a first start with an empty file.
constexpr std::array<int16_t, 4> kArrows = {37, 39, 38, 40};

// Overwrites name field 0 to 3 with raw and fills the rest of its 40 bytes with zero bytes instead
// of spaces. Field 1 covers bytes 40 to 79.
Bytes withName(Bytes rec, int field, const std::string& raw) {
    for (int i = 0; i < 40; ++i)
        rec[field * 40 + i] = i < static_cast<int>(raw.size()) ? static_cast<uint8_t>(raw[i]) : 0;
    return rec;
}

// Keeps the first n bytes. 60 ends inside the second name, and 160 drops only the two switch
// bytes.
Bytes cut(Bytes b, size_t n) {
    b.resize(n);
    return b;
}

Bytes withTail(Bytes b, const std::string& tail) {
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

}  // namespace

// Names match exactly and case-sensitively after spaces are trimmed. An unknown or blank name
// keeps that slot's default, and one key may fill two slots. Any nonzero switch, 1 or -1, sets
// JoystickEnabled to -1, while a zero switch leaves whatever value it had.
INSTANTIATE_TEST_SUITE_P(
    FromTheList, KeyBindings,
    ::testing::Values(
        BindingCase{"empty file", {}, 0, kArrows, 0},
        BindingCase{
            "WASD, switch -1", handRecord({"A", "D", "W", "S"}, -1), 0, {65, 68, 87, 83}, -1},
        BindingCase{"keypad",
                    handRecord({"Numpad 4", "Numpad 6", "Numpad 8", "Numpad 2"}, 0),
                    0,
                    {100, 102, 104, 98},
                    0},
        BindingCase{"Enter and Spacebar",
                    handRecord({"Enter", "Spacebar", "", ""}, 0),
                    0,
                    {13, 32, 38, 40},
                    0},
        BindingCase{"Tab with spaces around it",
                    handRecord({"   Tab", "", "", ""}, 0),
                    0,
                    {9, 39, 38, 40},
                    0},
        BindingCase{"lower case keeps the default",
                    handRecord({"tab", "right arrow", "Up Arrow", "Q"}, 0),
                    0,
                    {37, 39, 38, 81},
                    0},
        BindingCase{"the same key twice",
                    handRecord({"Q", "Q", "Up Arrow", "Down Arrow"}, 0),
                    0,
                    {81, 81, 38, 40},
                    0},
        BindingCase{"switch 1 is on", handRecord({"", "", "", ""}, 1), 0, kArrows, -1},
        BindingCase{"switch 0 leaves it on", handRecord({"", "", "", ""}, 0), -1, kArrows, -1},
        BindingCase{"blank names", handRecord({"", "", "", ""}, 0), 0, kArrows, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Only complete fields count: a file cut at byte 60 keeps only the first name, and one cut at 160
// keeps all four names but leaves the joystick off. Only spaces are trimmed, so names padded with
// zero bytes or tabs match nothing. A 40-character right-aligned name still matches, and bytes
// after 162 are ignored.
INSTANTIATE_TEST_SUITE_P(
    BadFiles, KeyBindings,
    ::testing::Values(
        // Short files: whatever is complete counts, a cut field keeps its default.
        BindingCase{"one byte", {'A'}, 0, kArrows, 0},
        BindingCase{"cut inside the second name",
                    cut(handRecord({"A", "D", "W", "S"}, -1), 60),
                    0,
                    {65, 39, 38, 40},
                    0},
        BindingCase{"cut before the switch",
                    cut(handRecord({"A", "D", "W", "S"}, -1), 160),
                    0,
                    {65, 68, 87, 83},
                    0},
        // Padding other than spaces: that name matches nothing.
        BindingCase{"zero padding",
                    withName(handRecord({"A", "D", "W", "S"}, 0), 1, "D"),
                    0,
                    {65, 39, 87, 83},
                    0},
        BindingCase{"tab padding", handRecord({"A\t", "D", "\tW", "S"}, 0), 0, {37, 68, 38, 83}, 0},
        BindingCase{
            "right-aligned and overlong names",
            handRecord({std::string(32, ' ') + "Numpad 8", std::string(40, 'x'), "", ""}, 0),
            0,
            {104, 39, 38, 40},
            0},
        BindingCase{"unknown names", handRecord({"F3", "Space", "Joystick", "\xff\xfe"}, 0), 0,
                    kArrows, 0},
        BindingCase{"junk after the record",
                    withTail(handRecord({"A", "D", "W", "S"}, 0), "junk"),
                    0,
                    {65, 68, 87, 83},
                    0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ControlFile, UnwritableDataFolderGetsAMessageAndTheKeysStayInMemory) {
    // A data folder below a plain file can be neither made nor written, even
    // for a user who may write anywhere.
    const std::string blocker = dir_.filePath("blocker").toStdString();
    // A regular file named blocker means no folder below it can be created.
    std::ofstream(blocker) << "x";
    DataFolder = blocker + "/vindrel";

    LoadKeyBindings();  // the start-up read: defaults, and silence
    EXPECT_EQ(KeyCodes, kArrows);
    EXPECT_TRUE(boxes_.empty());

    KeyCodes = {65, 68, 87, 83};  // what the dialog set before saving
    // The failed save returns false and shows exactly one exclamation box whose prompt contains
    // the file path. The codes set in memory are kept.
    EXPECT_FALSE(SaveControls("A", "D", "W", "S", 0));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].title, "Vindrel");
    EXPECT_EQ(boxes_[0].style, platform::vbOKOnly | platform::vbExclamation);
    EXPECT_TRUE(boxes_[0].prompt.contains(QString::fromStdString(controlFilePath())));
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{65, 68, 87, 83}));
}

// A settings file the player may not read is not damaged: the start-up names
// it, steers with the arrows, and leaves the file for the next start.
TEST_F(ControlFile, AnUnreadableFileIsNamedAndLeftAsItIs) {
    const Bytes record = handRecord({"A", "D", "W", "S"}, -1);
    writeFile(record);
    {
        // UnreadableFile withholds read access only inside this block. The load shows one box,
        // uses the default codes, and leaves the joystick off although the record's switch is -1.
        testsupport::UnreadableFile locked(path());
        LoadKeyBindings();
        EXPECT_EQ(KeyCodes, kArrows);
        EXPECT_EQ(JoystickEnabled, 0);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].prompt, QString("The player controls file %1 cannot be read.\r"
                                            "The car is steered with the arrow keys.")
                                        .arg(QString::fromStdString(path())));
        EXPECT_EQ(boxes_[0].title, "Vindrel");
        EXPECT_EQ(boxes_[0].style, platform::vbOKOnly | platform::vbExclamation);
    }
    // Once the file is readable again it is unchanged, and a second load reads the keys without
    // adding a box.
    EXPECT_EQ(readBack(), record);
    LoadKeyBindings();
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{65, 68, 87, 83}));
    EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(ControlFile, SettingsHoldWhatWasReadNotWhatWasSaved) {
    writeFile(handRecord({"A", "D", "W", "S"}, 0));
    LoadControls();
    // The save of Q leaves CarLeftKey holding A until LoadControls reads the file again.
    ASSERT_TRUE(SaveControls("Q", "E", "R", "T", -1));
    EXPECT_EQ(trimKeyName(ControlSettings.CarLeftKey), "A");
    LoadControls();
    EXPECT_EQ(trimKeyName(ControlSettings.CarLeftKey), "Q");
    EXPECT_EQ(ControlSettings.JoystickSwitch, -1);
}

TEST(TrimKeyName, RemovesSpacesOnlyAtBothEnds) {
    // Only the space character is trimmed. A leading tab and a trailing zero byte stay, and 40
    // spaces become an empty name.
    EXPECT_EQ(trimKeyName("  Left Arrow   "), "Left Arrow");
    EXPECT_EQ(trimKeyName(std::string(40, ' ')), "");
    EXPECT_EQ(trimKeyName("\tTab "), "\tTab");
    EXPECT_EQ(trimKeyName(std::string("D\0", 2)), std::string("D\0", 2));
}
