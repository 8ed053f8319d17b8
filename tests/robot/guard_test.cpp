// A flag at the end of a dead end whose way in lies beside the enemy start:
// the cars shuttle inside it as long as the player keeps away, so the flag
// can never be taken. The old draft of level 2 had one (the special flag at
// (2,20), the dead end along row 20, its way in at (8,21) next to the enemy
// start (9,23)); it is kept as a fixture, and the robot must see the guard
// there and find none on the shipped level 2.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "flow_fixture.h"
#include "level_format.h"
#include "level_text.h"
#include "robot.h"

namespace vindrel::flowtest {
namespace {

class GuardedFlag : public GameFlow {
protected:
    void writeFixture(int level, const char* source,
                      const char* folder = VD_SOURCE_DIR "/tests/robot/fixtures/") {
        std::ifstream in(std::string(folder) + source);
        ASSERT_TRUE(in) << source;
        std::stringstream text;
        text << in.rdbuf();
        const levelc::ParsedLevel parsed = levelc::parseLevelText(text.str());
        ASSERT_TRUE(parsed.ok()) << source;
        writeFile(appDir.filePath(QString::fromStdString(LevelTable[level].FileName)).toStdString(),
                  levelc::encodeLevel(parsed.level));
    }
};

TEST_F(GuardedFlag, TheOldLevelTwoKeepsItsSpecialFlagGuarded) {
    writeFixture(2, "madman_1_guarded.txt");
    bool guarded = false;
    for (int stage = 1; stage <= 3 && !guarded; ++stage) {
        const robot::StageResult r = robot::playStage(*screen, 2, stage);
        if (r.guarded) {
            guarded = true;
            EXPECT_EQ(r.guardedFlag, "(2,20)") << robot::reportLine(r);
            EXPECT_FALSE(r.won) << robot::reportLine(r);
        }
    }
    EXPECT_TRUE(guarded);
}

TEST_F(GuardedFlag, TheShippedLevelTwentyThreeHasCarsThatHunt) {
    useShippedLevels();
    for (int stage = 1; stage <= 3; ++stage) {
        const robot::StageResult r = robot::playStage(*screen, 23, stage);
        EXPECT_LE(r.home, robot::kMaxHome) << robot::reportLine(r);
    }
}

TEST_F(GuardedFlag, TheShippedLevelTwoHasNoGuardedFlag) {
    useShippedLevels();
    for (int stage = 1; stage <= 3; ++stage) {
        const robot::StageResult r = robot::playStage(*screen, 2, stage);
        EXPECT_FALSE(r.guarded) << robot::reportLine(r);
        EXPECT_TRUE(r.won) << robot::reportLine(r);
    }
}

// The first draft of level 23: the cars circle their start while the player
// takes flag after flag elsewhere.
TEST_F(GuardedFlag, TheOldLevelTwentyThreeKeepsItsCarsAtHome) {
    writeFixture(23, "madman_5_idle.txt", VD_SOURCE_DIR "/tests/levels/fixtures/");
    for (int stage = 1; stage <= 3; ++stage) {
        const robot::StageResult r = robot::playStage(*screen, 23, stage);
        EXPECT_GT(r.home, robot::kMaxHome) << robot::reportLine(r);
    }
}

}  // namespace
}  // namespace vindrel::flowtest
