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

#include "game/frontend/data_folder.h"
#include "platform/files.h"
#include "platform/windows_dir.h"

using namespace vindrel;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path().toStdString();
        keep("HOME", home);
        keep("XDG_DATA_HOME", xdg);
    }
    void TearDown() override {
        restore("HOME", home);
        restore("XDG_DATA_HOME", xdg);
        platform::setEXENameForTesting({});
        DataFolder.clear();
    }
    static void keep(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) slot = v;
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }

    QTemporaryDir tmp;
    std::string root;
    std::optional<std::string> home, xdg;
};

}  // namespace

TEST_F(DataFolderTest, UnderXdgDataHomeNamedAfterTheExecutableAndCreatedWithItsParents) {
    setenv("XDG_DATA_HOME", (root + "/data/share/").c_str(), 1);
    MakeDataFolder();
    // The test program itself is the executable here.
    EXPECT_EQ(platform::EXEName(), "test_savegame");
    EXPECT_EQ(DataFolder, root + "/data/share/test_savegame");
    std::error_code ec;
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

TEST_F(DataFolderTest, UnwritableParentIsSwallowed) {
    // A plain file where the data directory should be: no folder can be made
    // below it, whoever runs the test.
    std::ofstream(root + "/blocked") << "x";
    setenv("XDG_DATA_HOME", (root + "/blocked").c_str(), 1);
    platform::setEXENameForTesting("vindrel");
    EXPECT_NO_THROW(MakeDataFolder());
    EXPECT_EQ(DataFolder, root + "/blocked/vindrel");
    EXPECT_FALSE(std::filesystem::exists(DataFolder));
}

TEST(WindowsDirectory, WritesThePathOrAsksForMoreRoom) {
    QTemporaryDir tmp;
    const std::string folder = tmp.path().toStdString();
    std::optional<std::string> old;
    if (const char* v = std::getenv("XDG_DATA_HOME")) old = v;
    setenv("XDG_DATA_HOME", (folder + "//").c_str(), 1);

    char buffer[255];
    std::fill(std::begin(buffer), std::end(buffer), '*');
    const uint32_t n = platform::GetWindowsDirectoryA(buffer, sizeof buffer);
    EXPECT_EQ(n, folder.size());  // the trailing separators are dropped
    EXPECT_EQ(std::string(buffer, n), folder);
    EXPECT_EQ(buffer[n], '\0');

    char tiny[4] = {'*', '*', '*', '*'};
    EXPECT_EQ(platform::GetWindowsDirectoryA(tiny, sizeof tiny), folder.size() + 1);
    EXPECT_EQ(std::string(tiny, 4), "****");

    if (old)
        setenv("XDG_DATA_HOME", old->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
