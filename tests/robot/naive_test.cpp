// The naive player: which flags it drives to, and that it never dodges.
#include <gtest/gtest.h>

#include <set>

#include "flow_fixture.h"
#include "naive.h"
#include "robot.h"

namespace vindrel::flowtest {
namespace {

class Naive : public GameFlow {};

// Flags 5 cells away by road at (5,0) and (0,5); a flag at (2,2), nearer as
// the crow flies, walled in on three sides so the road to it is 6 cells.
std::vector<std::string> threeFlags() {
    std::vector<std::string> rows = openTrack();
    rows[23][19] = '.';
    rows[0][5] = 'F';
    rows[5][0] = 'F';
    rows[2][2] = 'F';
    rows[2][1] = rows[1][2] = rows[2][3] = '#';
    return rows;
}

constexpr int kRight5 = 5, kDown5 = 5 * kTrackColumns, kWalledIn = 2 * kTrackColumns + 2;

TEST_F(Naive, DrivesToOneOfTheTwoNearestFlagsByRoad) {
    writeLevel(1, threeFlags());
    loadLevel(1);
    freeze();
    std::set<int> targets;
    for (uint32_t seed = 0; seed < 16; ++seed) {
        robot::NaivePlayer player(seed);
        const int16_t heading = player.heading();
        targets.insert(player.target());
        // Straight there along the edge of the track.
        EXPECT_EQ(heading, player.target() == kRight5 ? kRight : kDown) << "seed " << seed;
        // The same seed draws the same flag.
        robot::NaivePlayer again(seed);
        again.heading();
        EXPECT_EQ(again.target(), player.target());
    }
    EXPECT_EQ(targets, (std::set<int>{kRight5, kDown5}));

    // Once those two are taken, the walled-in one is all that is left.
    for (FlagEntry& f : game.FlagList)
        if (f.CellX + f.CellY == 5) f.Taken = kOn;
    robot::NaivePlayer player(0);
    EXPECT_EQ(player.heading(), kDown);
    EXPECT_EQ(player.target(), kWalledIn);
}

TEST_F(Naive, TurnsOnlyOnACellAndTurnsBackWhenNearer) {
    writeLevel(1, threeFlags());
    loadLevel(1);
    freeze();
    for (FlagEntry& f : game.FlagList)
        if (f.CellX != 5) f.Taken = kOn;
    robot::NaivePlayer player(0);
    // 20 pixels short of (1,0) heading left: on to the right, not down.
    place(30, 0, kLeft);
    EXPECT_EQ(player.heading(), kRight);
    EXPECT_EQ(player.target(), kRight5);
    // Between (0,1) and (0,2) heading down: back up to the top row.
    place(0, 60, kDown);
    EXPECT_EQ(player.heading(), kUp);
    // On (2,0) heading right: keeps going.
    place(100, 0, kRight);
    EXPECT_EQ(player.heading(), kRight);
}

TEST_F(Naive, NeverDodgesWhereTheRobotDoes) {
    // A ring round the edge of the track, the cars' start at its bottom left
    // corner. Past the flag halfway down the left side, the way to the last
    // flag leads on down into the cars coming up: the robot turns back and
    // drives round, the naive player meets them head on.
    std::vector<std::string> rows(kTrackRows, std::string(kTrackColumns, '#'));
    rows[0] = rows[23] = std::string(kTrackColumns, '.');
    for (std::string& row : rows) row[0] = row[19] = '.';
    rows[12][0] = 'F';
    rows[23][5] = 'F';
    writeLevel(3, rows);
    const robot::StageResult careful = robot::playStage(*screen, 3, 2);
    EXPECT_TRUE(careful.won);
    EXPECT_EQ(careful.crashes, 0);

    TearDown();
    SetUp();
    writeLevel(3, rows);
    robot::RobotOptions options;
    options.naive = true;
    const robot::StageResult naive = robot::playStage(*screen, 3, 2, options);
    EXPECT_FALSE(naive.won);
    EXPECT_EQ(naive.crashes, 5);
    EXPECT_EQ(naive.flagsTaken, 1);
    EXPECT_EQ(naive.stuns, 0);
}

}  // namespace
}  // namespace vindrel::flowtest
