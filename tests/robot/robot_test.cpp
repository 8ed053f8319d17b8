// The robot's own counts on small tracks: the cars lost in a corner, every
// flag of an open track, a bonus level's rock driven round.
#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "robot.h"

namespace vindrel::flowtest {
namespace {

class Robot : public GameFlow {};

// One corridor: the top row, and the right-hand column down to the enemy
// start at (19,23). The cars come along it, and the car has nowhere to go.
std::vector<std::string> corridor() {
    std::vector<std::string> rows(kTrackRows, std::string(kTrackColumns, '#'));
    rows[0] = std::string(kTrackColumns, '.');
    for (int r = 0; r < kTrackRows; ++r) rows[r][19] = '.';
    rows[12][19] = 'F';
    return rows;
}

TEST_F(Robot, CountsEveryCarTheCornerCosts) {
    writeLevel(1, corridor());
    // Each crash's explosion re-enters the game-state tick; every car counts once.
    const robot::StageResult r = robot::playStage(*screen, 1, 1);
    EXPECT_FALSE(r.won);
    EXPECT_EQ(r.crashes, 5);
    EXPECT_EQ(game.CarsLeft, 0);
    EXPECT_EQ(r.flagsTaken, 0);
    EXPECT_EQ(r.flagsTotal, 1);
    // Two cars that hardly ever part.
    EXPECT_GT(r.stacked, 0.9);
}

TEST_F(Robot, TakesEveryFlagOfAnOpenTrack) {
    std::vector<std::string> rows = openTrack();
    rows[23][19] = '.';  // only this test's flags
    rows[5][17] = 'F';
    rows[20][3] = 'S';
    rows[11][10] = 'F';
    rows[2][2] = 'R';
    writeLevel(3, rows);
    const robot::StageResult r = robot::playStage(*screen, 3, 2);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.flagsTaken, 3);
    EXPECT_EQ(r.crashes, 0);
    EXPECT_GT(r.fuelLeft, 0);
    EXPECT_LE(r.fuelLeft, 88);
    EXPECT_FALSE(r.guarded);
}

TEST_F(Robot, DrivesRoundTheRockOnABonusLevel) {
    // Level 6 has no cars; a rock on the straight way to its flag.
    std::vector<std::string> rows = openTrack();
    rows[0][1] = 'R';
    rows[0][6] = 'F';
    writeLevel(6, rows);
    writeLevel(7, openTrack());  // loaded after the bonus level
    const robot::StageResult r = robot::playStage(*screen, 6, 1);
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.crashes, 0);
    EXPECT_EQ(r.stacked, 0.0);
}

}  // namespace
}  // namespace vindrel::flowtest
