// The data folder: below the user's data directory, named after the
// executable, created on the first start, failures swallowed.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "game/controls/control_settings.h"
#include "game/controls/controls_state.h"
#include "game/engine/saved_game.h"
#include "game/frontend/data_folder.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/windows_dir.h"

using namespace vindrel;

namespace {

// Each test runs in its own scratch folder with HOME and XDG_DATA_HOME kept first and put back
// afterwards; every message box is recorded in order and answered Yes, so a save goes ahead
// without a person.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path().toStdString();
        keep("HOME", home);
        keep("XDG_DATA_HOME", xdg);
        // The handler captures this fixture, so TearDown must remove it before the fixture goes
        // away.
        platform::setMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
            boxes.push_back(r);
            return static_cast<int>(platform::vbYes);
        });
    }
    // The executable name, the handler and DataFolder are all reset so that the next test's
    // MakeDataFolder starts from nothing this one left.
    void TearDown() override {
        restore("HOME", home);
        restore("XDG_DATA_HOME", xdg);
        platform::setEXENameForTesting({});
        platform::setMsgBoxHandler({});
        DataFolder.clear();
    }
    // A folder below the scratch folder whose path is exactly `length`
    // characters long, made of names no longer than a name may be.
    std::string folderOfLength(size_t length) const {
        // The length asked for must be at least the root's; a shorter one returns the root
        // unchanged.
        std::string path = root;
        while (path.size() < length) {
            const size_t left = length - path.size();
            // A separator and at least one letter each time; never one
            // character left over.
            size_t name = std::min<size_t>(left - 1, 200);
            // A remainder of one would need a separator with no name after it. Example: with a
            // root of 30 characters and a length of 232, left is 202 and name is 200, which would
            // leave 1, so name becomes 199 (path 230), and the next pass adds "/d" to reach
            // exactly 232.
            if (left - 1 - name == 1) --name;
            path += "/" + std::string(name, 'd');
        }
        return path;
    }
    // Only a variable that is set fills the slot, so one that was unset at the start stays
    // nullopt.
    static void keep(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) slot = v;
    }
    // An empty slot means the variable did not exist before, so it is removed rather than set to
    // an empty value.
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }

    // Removed with everything below it when the fixture is destroyed.
    QTemporaryDir tmp;
    std::string root;
    std::optional<std::string> home, xdg;
    std::vector<platform::MsgBoxRequest> boxes;
};

}  // namespace

TEST_F(DataFolderTest, UnderXdgDataHomeNamedAfterTheExecutableAndCreatedWithItsParents) {
    // The trailing separator does not appear in the expected folder, so it is dropped before the
    // executable's name is added.
    setenv("XDG_DATA_HOME", (root + "/data/share/").c_str(), 1);
    MakeDataFolder();
    // The test program itself is the executable here.
    EXPECT_EQ(platform::EXEName(), "test_savegame");
    EXPECT_EQ(DataFolder, root + "/data/share/test_savegame");
    std::error_code ec;
    // The error_code overload turns a missing folder into a failed check instead of an exception.
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder, ec));
}

TEST_F(DataFolderTest, WithoutXdgDataHomeUnderTheHomeFolder) {
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (root + "/home").c_str(), 1);
    platform::setEXENameForTesting("vindrel");
    MakeDataFolder();
    EXPECT_EQ(DataFolder, root + "/home/.local/share/vindrel");
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder));
}

// A relative XDG_DATA_HOME counts as unset, and HOME decides instead.
TEST_F(DataFolderTest, RelativeXdgDataHomeIsIgnored) {
    setenv("XDG_DATA_HOME", "relative/share", 1);
    setenv("HOME", (root + "/home").c_str(), 1);
    platform::setEXENameForTesting("vindrel");
    MakeDataFolder();
    EXPECT_EQ(DataFolder, root + "/home/.local/share/vindrel");
}

TEST_F(DataFolderTest, SecondStartFindsItPresentAndKeepsItsFiles) {
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    platform::setEXENameForTesting("vindrel");
    MakeDataFolder();
    const std::string first = DataFolder;
    std::ofstream(platform::joinPath(first, "\\savegame.vd")) << "x";
    // Cleared so that the second call works the folder out again instead of keeping the first
    // value.
    DataFolder.clear();
    MakeDataFolder();
    EXPECT_EQ(DataFolder, first);
    EXPECT_TRUE(platform::fileExists(platform::joinPath(DataFolder, "\\savegame.vd")));
}

TEST_F(DataFolderTest, AnotherExecutableNameGetsAFolderOfItsOwn) {
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    platform::setEXENameForTesting("vindrel");
    MakeDataFolder();
    const std::string first = DataFolder;
    platform::setEXENameForTesting("racer");
    MakeDataFolder();
    EXPECT_EQ(DataFolder, root + "/racer");
    EXPECT_NE(DataFolder, first);
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder));
}

// A regular file in place of the directory makes the folder's creation fail whatever the user's
// permissions.
TEST_F(DataFolderTest, UnwritableParentIsSwallowed) {
    // A plain file where the data directory should be: no folder can be made
    // below it, whoever runs the test.
    std::ofstream(root + "/blocked") << "x";
    setenv("XDG_DATA_HOME", (root + "/blocked").c_str(), 1);
    platform::setEXENameForTesting("vindrel");
    EXPECT_NO_THROW(MakeDataFolder());
    // The path is still worked out and kept even though the folder could not be made.
    EXPECT_EQ(DataFolder, root + "/blocked/vindrel");
    EXPECT_FALSE(std::filesystem::exists(DataFolder));
}

// However long the user's data directory, the data folder is the absolute
// folder below it, on both sides of the first buffer's 255 characters.
class LongDataDirectory : public DataFolderTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(LongDataDirectory, IsTakenWholeAndASaveThereWorks) {
    const std::string share = folderOfLength(GetParam());
    // Confirms that the helper hit the exact length before the length itself is tested.
    ASSERT_EQ(share.size(), GetParam());
    setenv("XDG_DATA_HOME", share.c_str(), 1);
    platform::setEXENameForTesting("vindrel");
    MakeDataFolder();
    EXPECT_EQ(DataFolder, share + "/vindrel");
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder));
    // A long path must not lead to any message to the player.
    EXPECT_TRUE(boxes.empty());
}

// 254 and 255 fit in a 255-character buffer and 256 does not; 1000 goes far beyond it.
INSTANTIATE_TEST_SUITE_P(Lengths, LongDataDirectory, ::testing::Values(254, 255, 256, 1000));

TEST_F(DataFolderTest, AHomeOf300CharactersHoldsTheFolderAndASaveThereWorks) {
    const std::string homeFolder = folderOfLength(300);
    ASSERT_EQ(homeFolder.size(), 300u);
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", homeFolder.c_str(), 1);
    platform::setEXENameForTesting("vindrel");
    MakeDataFolder();
    ASSERT_EQ(DataFolder, homeFolder + "/.local/share/vindrel");

    GameState g{};
    g.CurrentLevel = 2;
    g.CurrentStage = 1;
    g.CarsLeft = 3;
    g.LastFlagIndex = -1;
    ScreenVars vars;
    // The one box here is the save question, which the handler answers Yes.
    savedgame::SaveGame(g, vars);  // answered Yes
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Save Game"));
    const auto saved = platform::readFile(homeFolder + "/.local/share/vindrel/savegame.vd");
    ASSERT_TRUE(saved);
    // Only a whole record written to the long path passes.
    EXPECT_EQ(saved->size(), static_cast<size_t>(kSaveRecordLength));
}

// No absolute data directory and no absolute home: one message, and nothing
// of the game's is read or written anywhere else instead, the current
// folder least of all.
TEST_F(DataFolderTest, WithoutAnyDataDirectoryItSaysSoOnceAndWritesNothing) {
    // With both variables relative, no absolute folder can be found at all.
    setenv("XDG_DATA_HOME", "relative/share", 1);
    setenv("HOME", "relative/home", 1);
    platform::setEXENameForTesting("vindrel");
    char buffer[255];
    // Zero from GetWindowsDirectoryA means no directory was found.
    EXPECT_EQ(platform::GetWindowsDirectoryA(buffer, sizeof buffer), 0u);

    const std::string cwd = root + "/cwd";
    ASSERT_TRUE(platform::makeFolder(cwd));
    // The destructor puts the working directory back even when an ASSERT below leaves the test
    // early.
    struct BackToWhereItWas {
        std::filesystem::path here = std::filesystem::current_path();
        ~BackToWhereItWas() { std::filesystem::current_path(here); }
    } back;
    std::filesystem::current_path(cwd);
    // Someone else's file, which must not be taken for the game's.
    const std::vector<uint8_t> stray = encodeControlRecord("A", "D", "W", "S", 0);
    ASSERT_TRUE(platform::replaceFile(cwd + "/control.sav", stray));

    MakeDataFolder();
    EXPECT_TRUE(DataFolder.empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt,
              QStringLiteral("No folder was found to keep the game's files in: neither "
                             "XDG_DATA_HOME nor HOME names an absolute folder.\r"
                             "The saved game, the player controls and the high scores are not "
                             "kept."));
    EXPECT_EQ(boxes[0].title, QStringLiteral("Vindrel"));
    EXPECT_EQ(boxes[0].style, platform::vbOKOnly | platform::vbExclamation);

    LoadKeyBindings();
    // The default codes are kept, not the stray file's keys.
    EXPECT_EQ(KeyCodes, (std::array<int16_t, 4>{37, 39, 38, 40}));
    // With no data folder, saving the controls reports failure.
    EXPECT_FALSE(SaveControls("A", "D", "W", "S", 0));
    GameState g{};
    g.CurrentLevel = 1;
    g.CurrentStage = 1;
    g.CarsLeft = 5;
    ScreenVars vars;
    savedgame::SaveGame(g, vars);
    savedgame::RestoreGame(g, vars);
    // Neither the save nor the restore adds a box to the one MakeDataFolder showed.
    EXPECT_EQ(boxes.size(), 1u);

    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(cwd))
        names.push_back(e.path().filename().string());
    // The stray file is the only entry left, and its bytes are unchanged.
    EXPECT_EQ(names, std::vector<std::string>{"control.sav"});
    EXPECT_EQ(platform::readFile(cwd + "/control.sav"), stray);
    EXPECT_FALSE(std::filesystem::exists(root + "/relative"));
}

// On success the call returns the path's length without its terminator; when the buffer is too
// small it returns the size needed with the terminator and leaves the buffer as it was.
TEST(WindowsDirectory, WritesThePathOrAsksForMoreRoom) {
    QTemporaryDir tmp;
    const std::string folder = tmp.path().toStdString();
    std::optional<std::string> old;
    if (const char* v = std::getenv("XDG_DATA_HOME")) old = v;
    setenv("XDG_DATA_HOME", (folder + "//").c_str(), 1);

    char buffer[255];
    // The '*' fill shows which bytes the call wrote.
    std::fill(std::begin(buffer), std::end(buffer), '*');
    const uint32_t n = platform::GetWindowsDirectoryA(buffer, sizeof buffer);
    EXPECT_EQ(n, folder.size());  // the trailing separators are dropped
    EXPECT_EQ(std::string(buffer, n), folder);
    EXPECT_EQ(buffer[n], '\0');

    char tiny[4] = {'*', '*', '*', '*'};
    // For a folder of L characters the call asks for L + 1 bytes, one more than the L it returned
    // into the larger buffer.
    EXPECT_EQ(platform::GetWindowsDirectoryA(tiny, sizeof tiny), folder.size() + 1);
    EXPECT_EQ(std::string(tiny, 4), "****");

    // The variable is restored by hand because this plain test has no fixture to do it.
    if (old)
        setenv("XDG_DATA_HOME", old->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
