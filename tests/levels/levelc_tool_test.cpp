// The compiler as the build runs it: a good map gives its level file, a bad
// one fails the build with the file and line, and leaves no level file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "level_fixtures.h"
#include "level_format.h"

using levelfixtures::ringRows;
using levelfixtures::sourceText;

namespace {

// Result of one tool run. The tests only compare status with zero, and output holds everything the
// tool printed on either stream.
struct ToolRun {
    int status;
    std::string output;
};

// Runs the tool built at VD_LEVELC through the shell, with stdout and stderr both sent to a "log"
// file in the test's temporary folder. It then reads that file back, so an error message reaches
// the assertions whichever stream carries it. Each run overwrites the same log.
ToolRun runLevelc(const QTemporaryDir& dir, const std::string& args) {
    const std::string log = dir.filePath("log").toStdString();
    const int status =
        std::system((std::string(VD_LEVELC) + " " + args + " >" + log + " 2>&1").c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return {status, text.str()};
}

std::string write(const QTemporaryDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    // Binary mode keeps the newlines exactly as given, so the line numbers the tool reports count
    // only the lines written here. The temporary stream is closed at the end of the statement,
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A path counts as existing when it can be opened for reading.
bool exists(const std::string& path) {
    return std::ifstream(path).good();
}

}  // namespace

TEST(LevelcTool, CompilesAGoodMap) {
    QTemporaryDir dir;
    const std::string src = write(dir, "ring.txt", sourceText(ringRows()));
    const std::string out = dir.filePath("ring.dat").toStdString();
    // The arguments are the source map first, then the level file to write.
    const ToolRun run = runLevelc(dir, src + " " + out);
    ASSERT_EQ(run.status, 0) << run.output;
    levelc::Level level;
    std::string error;
    ASSERT_TRUE(levelc::readLevelFile(out, level, error)) << error;
    // One compiled cell is read back from the level file, which shows that the tool wrote the
    // map's contents and not just some file.
    EXPECT_EQ(level.at(0, 12), (levelc::TileCell{0, 3, levelc::cell::kSpecialFlag}));
}

TEST(LevelcTool, RefusesAMapThatBreaksARule) {
    QTemporaryDir dir;
    std::vector<std::string> rows = ringRows();
    // Puts an 'F' into row 5 at column 5, a cell that the expected message reports as a flag that
    // cannot be reached.
    rows[5][5] = 'F';
    const std::string src =
        write(dir, "walled.txt", sourceText(rows, "; walled in\ntheme: madman\n"));
    const std::string out = dir.filePath("walled.dat").toStdString();
    const ToolRun run = runLevelc(dir, src + " " + out);
    EXPECT_NE(run.status, 0);
    // The message must carry the source file name, a line number, the rule's name and the cell, so
    // a build log points straight at the map line.
    EXPECT_NE(run.output.find("walled.txt:8: FlagUnreachable: flag (5,5) cannot be reached"),
              std::string::npos)
        << run.output;
    // A refused map must leave no level file behind, not even a partial one.
    EXPECT_FALSE(exists(out));
}

TEST(LevelcTool, RefusesAMalformedMap) {
    QTemporaryDir dir;
    std::vector<std::string> rows = ringRows();
    // Cutting row 2 to two characters makes the map malformed. The message gives both the width
    // found and the width expected.
    rows[2] = "..";
    const std::string src = write(dir, "short.txt", sourceText(rows));
    const std::string out = dir.filePath("short.dat").toStdString();
    const ToolRun run = runLevelc(dir, src + " " + out);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("short.txt:4: map row 2 has 2 characters, expected 20"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(exists(out));
}

TEST(LevelcTool, PreviewsALevelFile) {
    QTemporaryDir dir;
    const std::string src = write(dir, "ring.txt", sourceText(ringRows(), "theme: bonus\n"));
    const std::string out = dir.filePath("ring.dat").toStdString();
    // The preview reads a compiled file, so the map is compiled first and must succeed.
    ASSERT_EQ(runLevelc(dir, src + " " + out).status, 0);
    const ToolRun run = runLevelc(dir, "--preview " + out);
    EXPECT_EQ(run.status, 0) << run.output;
    // Looks for one drawn row of the map and for the summary. The summary names the theme from the
    // source header and counts the flags.
    EXPECT_NE(run.output.find(" 23 E.........F.........\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("theme bonus, 3 flags"), std::string::npos) << run.output;
}
