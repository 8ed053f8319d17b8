// The enemy cars on small hand-drawn tracks: where a car may go, the trail,
// the one-step decisions of the tick, the step and its limits, collisions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/engine/enemy_cars.h"
#include "game/engine/main_screen.h"
#include "platform/timers.h"
#include "support/case_name.h"

using namespace vindrel;
using namespace vindrel::enemies;

namespace {

// A track drawn from its top-left corner; every other cell is a wall.
// '.' road, '#' wall, 'F' flag, 'S' special flag, 'K' skid, 'R' rock,
// '~' not drawn, '?' a type the game does not know.
std::unique_ptr<GameState> track(const std::vector<std::string>& rows) {
    // Every cell starts as a wall, the spare ones past the drawn area included, so anything not
    // drawn is closed.
    auto g = std::make_unique<GameState>();
    for (auto& column : g->TrackGrid)
        for (auto& cell : column) cell.CellType = kWall;
    // rows[r][c] is row r, column c, but TrackGrid is indexed column first, hence TrackGrid[c][r]
    // below.
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            int16_t type = kWall;
            switch (rows[r][c]) {
                case '.':
                    type = kRoad;
                    break;
                case 'F':
                    type = kFlag;
                    break;
                case 'S':
                    type = kSpecialFlag;
                    break;
                case 'K':
                    type = kSkid;
                    break;
                case 'R':
                    type = kRock;
                    break;
                case '~':
                    type = kNotDrawn;
                    break;
                case '?':
                    type = 3;
                    break;
                // '#' and any unlisted character fall through here and stay walls.
                default:
                    break;
            }
            g->TrackGrid[c][r].CellType = type;
        }
    }
    return g;
}

// Sets the cell and the pixel position together, because the tick chooses by cell and steps in
// pixels. The positions the tests expect put column 2 at X 100, so a cell is 50 pixels.
void placeCar(GameState& g, int i, int column, int row, int16_t direction) {
    EnemyCar& car = g.Enemies[i];
    car.CellX = static_cast<int16_t>(column);
    car.CellY = static_cast<int16_t>(row);
    car.X = static_cast<int16_t>(column * kCellSize);
    car.Y = static_cast<int16_t>(row * kCellSize);
    car.Direction = direction;
}

// Sets both the player's cell in ScreenVars and its pixel position in GameState, so the two agree
// whichever one the tick reads.
void placePlayer(GameState& g, ScreenVars& v, int column, int row) {
    v.CurrentX = static_cast<int16_t>(column);
    v.CurrentY = static_cast<int16_t>(row);
    g.HeroX = static_cast<int16_t>(column * kCellSize);
    g.HeroY = static_cast<int16_t>(row * kCellSize);
}

}  // namespace

// --- where a car may go ------------------------------------------------------

TEST(ValidMove, OpenOnlyIntoRoadFlagsAndSkidPatches) {
    // The arguments are the direction, then the column and row moved from. Only the neighbour's
    // type counts, so moves out of the rock at (1,1) are open.
    auto g = track({".F.", "SRK", "~?#"});
    // From (1,0): down is the rock; from (1,1) each neighbour in turn.
    EXPECT_EQ(valid_move(*g, kLeft, 1, 0), kOn);   // road
    EXPECT_EQ(valid_move(*g, kDown, 1, 0), kOff);  // rock
    EXPECT_EQ(valid_move(*g, kLeft, 1, 1), kOn);   // special flag
    EXPECT_EQ(valid_move(*g, kRight, 1, 1), kOn);  // skid patch
    EXPECT_EQ(valid_move(*g, kUp, 1, 1), kOn);     // flag
    EXPECT_EQ(valid_move(*g, kDown, 1, 1), kOff);  // unknown type
    EXPECT_EQ(valid_move(*g, kUp, 0, 2), kOn);     // special flag above the not-drawn cell
    EXPECT_EQ(valid_move(*g, kDown, 0, 1), kOff);  // not drawn
    EXPECT_EQ(valid_move(*g, kDown, 2, 1), kOff);  // wall
    GameState zero;                                // type 0 is closed too
    EXPECT_EQ(valid_move(zero, kRight, 3, 3), kOff);
}

TEST(ValidMove, TrackEdgesAreClosedBeforeTheSpareCellsAreLookedAt) {
    // Only columns 0 to 19 and rows 0 to 23 are track. Column 20 and row 24 exist in the arrays,
    // yet every move onto them or off the edge is refused.
    auto g = track({});
    for (auto& column : g->TrackGrid)
        for (auto& cell : column) cell.CellType = kRoad;  // spare column 20 and row 24 too
    EXPECT_EQ(valid_move(*g, kDown, 5, 23), kOff);
    EXPECT_EQ(valid_move(*g, kDown, 5, 24), kOff);
    EXPECT_EQ(valid_move(*g, kUp, 5, 0), kOff);
    EXPECT_EQ(valid_move(*g, kLeft, 0, 5), kOff);
    EXPECT_EQ(valid_move(*g, kRight, 19, 5), kOff);
    EXPECT_EQ(valid_move(*g, kDown, 5, 22), kOn);
    EXPECT_EQ(valid_move(*g, kRight, 18, 5), kOn);
    // Each open side adds a bit: down 1, up 2, left 4, right 8. Corner (0,0) opens right and down
    // for 9, (19,23) opens left and up for 6, and an inner cell opens all four for 15.
    EXPECT_EQ(get_available_moves(*g, 0, 0), 8 + 1);
    EXPECT_EQ(get_available_moves(*g, 19, 23), 4 + 2);
    EXPECT_EQ(get_available_moves(*g, 7, 7), 15);
}

TEST(ValidMove, AnyCodeThatIsNoDirectionIsAccepted) {
    auto g = track({});  // all walls
    // Only the four direction codes are checked against the grid and anything else counts as open.
    // That is why a zero preference counts as a usable choice in the tick.
    for (int16_t code : {0, 5, 9, -1}) EXPECT_EQ(valid_move(*g, code, 3, 3), kOn) << code;
    // get_available_moves looks only at the four directions, so on all walls it finds nothing
    // open.
    EXPECT_EQ(get_available_moves(*g, 3, 3), 0);
}

TEST(OppDirection, ReversesDirectionsOnly) {
    EXPECT_EQ(opp_direction(kDown), kUp);
    EXPECT_EQ(opp_direction(kUp), kDown);
    EXPECT_EQ(opp_direction(kLeft), kRight);
    EXPECT_EQ(opp_direction(kRight), kLeft);
    // Anything that is not a direction maps to 0.
    EXPECT_EQ(opp_direction(0), 0);
    EXPECT_EQ(opp_direction(5), 0);
}

TEST(AvailableMoves, AddsTheBitsOfTheOpenSides) {
    auto g = track({"#.#", "..#", "#.#"});
    EXPECT_EQ(get_available_moves(*g, 1, 1), 4 + 2 + 1);  // left, up, down; right is a wall
    EXPECT_EQ(get_available_moves(*g, 1, 0), 1);          // only down
}

// --- the trail -------------------------------------------------------------

TEST(Trail, GivesOnlyDirectionsOpenFromItsCell) {
    auto g = track({"...", "#.#"});
    // The trail stores a direction per cell, but reading gives it back only when that move is open
    // from the cell; here down from (1,0) leads to road.
    set_track_array_path(*g, 1, 0, kDown);
    set_track_array_path(*g, 0, 0, kDown);  // a wall below
    set_track_array_path(*g, 2, 0, kLeft);
    EXPECT_EQ(get_track_array_path(*g, 1, 0), kDown);
    // (0,1) is a wall, so the stored kDown reads back as 0.
    EXPECT_EQ(get_track_array_path(*g, 0, 0), 0);
    EXPECT_EQ(get_track_array_path(*g, 2, 0), kLeft);
    EXPECT_EQ(g->track_array_path[0][0], kDown);  // the grid still holds it
}

TEST(Trail, ClearAndDecrementTouchOnlyTheUsedCells) {
    auto g = track({});
    // Values sit in both used corners, in an inner cell and in the spare corner [20][24] outside
    // the track.
    g->track_array_path[0][0] = 4;
    g->track_array_path[19][23] = 1;
    g->track_array_path[7][3] = 2;
    g->track_array_path[20][24] = 3;  // spare corner
    // Each positive value drops by one and zeros stay, so a trail fades tick by tick; the spare
    // corner is left alone.
    decrement_track_array_path(*g);
    EXPECT_EQ(g->track_array_path[0][0], 3);
    EXPECT_EQ(g->track_array_path[19][23], 0);
    EXPECT_EQ(g->track_array_path[7][3], 1);
    EXPECT_EQ(g->track_array_path[5][5], 0);  // zero stays zero
    EXPECT_EQ(g->track_array_path[20][24], 3);
    // Clearing zeroes only the track cells, so the spare corner keeps its 3.
    init_track_array_path(*g);
    EXPECT_EQ(g->track_array_path[0][0], 0);
    EXPECT_EQ(g->track_array_path[7][3], 0);
    EXPECT_EQ(g->track_array_path[20][24], 3);
}

// --- one decision of the tick ----------------------------------------------

struct DecisionCase {
    const char* name;
    std::vector<std::string> map;
    int car;  // which slot decides; the slots before it stand in walls
    int cellX, cellY;
    // The heading and the two chase preferences before the tick.
    int16_t direction, preferred1, preferred2;
    int16_t trail;  // recorded in the car's cell
    int playerX, playerY;
    // The heading and preferences the tick should leave behind.
    int16_t wantDirection, wantPreferred1, wantPreferred2;
    int wantX, wantY;  // position after the tick
};

std::ostream& operator<<(std::ostream& os, const DecisionCase& c) {
    return os << c.name;
}

class Decision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(Decision, OneTick) {
    const DecisionCase& c = GetParam();
    auto g = track(c.map);
    ScreenVars v;
    // The count covers the tested slot and every slot before it, so they are all ticked and the
    // tested car comes last.
    g->EnemyCount = static_cast<int16_t>(c.car + 1);
    // The earlier slots park at (19,23), a wall on each of these small maps and far enough from
    // the player that no crash is set.
    for (int i = 0; i < c.car; ++i) placeCar(*g, i, 19, 23, kNone);
    placeCar(*g, c.car, c.cellX, c.cellY, c.direction);
    g->Enemies[c.car].Preferred1 = c.preferred1;
    g->Enemies[c.car].Preferred2 = c.preferred2;
    // The trail is recorded in the car's own cell, indexed column first.
    g->track_array_path[c.cellX][c.cellY] = c.trail;
    placePlayer(*g, v, c.playerX, c.playerY);

    // In one tick the car picks a heading and steps 10 pixels along it, as the expected positions
    // show.
    enemycar_timer_Timer(*g, v);

    const EnemyCar& car = g->Enemies[c.car];
    EXPECT_EQ(car.Direction, c.wantDirection);
    EXPECT_EQ(car.Preferred1, c.wantPreferred1);
    EXPECT_EQ(car.Preferred2, c.wantPreferred2);
    EXPECT_EQ(car.X, c.wantX);
    EXPECT_EQ(car.Y, c.wantY);
}

// An open square: from (2,2) every side is road, so only the chase and the trail decide. With the
// player at (4,4) the car is two columns and two rows off. The tie goes vertical first, so
// Preferred1 becomes kDown and Preferred2 kRight, and Y goes from 100 to 110.
const std::vector<std::string> kPlaza = {".....", ".....", ".....", ".....", "....."};

// A player at (0,3) is two columns left and one row down, so the larger gap ranks kLeft before
// kDown and X goes from 100 to 90. With (2,3) walled the second preference, kRight, is taken; with
// (3,2) walled as well the car takes kUp, the reverse of the first. In the corridor the heading
// and preferences are left as they were. Car 1 ignores the trail and chases the player at (0,2),
// moving left to X 90.
INSTANTIATE_TEST_SUITE_P(EnemyCars, Decision,
                         ::testing::Values(
                             // A bend: only up is open, whatever the heading and the player.
                             DecisionCase{"ForcedMove",
                                          {"#####", "##.##", "##.##", "#####"},
                                          0,
                                          2,
                                          2,
                                          kLeft,
                                          0,
                                          0,
                                          0,
                                          4,
                                          2,
                                          kUp,
                                          0,
                                          0,
                                          100,
                                          90},
                             // A dead end: only the reverse is open, so the car turns back.
                             DecisionCase{"DeadEndTurnsBack",
                                          {"##.##", "##.##", "##.##", "#####"},
                                          0,
                                          2,
                                          2,
                                          kDown,
                                          0,
                                          0,
                                          0,
                                          2,
                                          3,
                                          kUp,
                                          0,
                                          0,
                                          100,
                                          90},
                             // A corridor: forward, even with the player behind.
                             DecisionCase{"CorridorGoesOn",
                                          {"#####", "#####", "....."},
                                          0,
                                          2,
                                          2,
                                          kRight,
                                          kLeft,
                                          kUp,
                                          0,
                                          0,
                                          2,
                                          kRight,
                                          kLeft,
                                          kUp,
                                          110,
                                          100},
                             // Equal distances: vertical first, then horizontal.
                             DecisionCase{"EqualDistancePrefersVertical", kPlaza, 0, 2, 2, kLeft, 0,
                                          0, 0, 4, 4, kDown, kDown, kRight, 100, 110},
                             DecisionCase{"FartherInColumnsPrefersHorizontal", kPlaza, 0, 2, 2,
                                          kRight, 0, 0, 0, 0, 3, kLeft, kLeft, kDown, 90, 100},
                             DecisionCase{"FirstPreferenceBlockedTakesSecond",
                                          {".....", ".....", ".....", "..#..", "....."},
                                          0,
                                          2,
                                          2,
                                          kLeft,
                                          0,
                                          0,
                                          0,
                                          4,
                                          4,
                                          kRight,
                                          kDown,
                                          kRight,
                                          110,
                                          100},
                             DecisionCase{"BothBlockedTakesReverseOfFirst",
                                          {".....", ".....", "...#.", "..#..", "....."},
                                          0,
                                          2,
                                          2,
                                          kLeft,
                                          0,
                                          0,
                                          0,
                                          4,
                                          4,
                                          kUp,
                                          kDown,
                                          kRight,
                                          100,
                                          90},
                             // No candidate is open: the heading stands and the step runs into the
                             // wall, since the step does not look at cells.
                             DecisionCase{"NoCandidateKeepsHeading",
                                          {"..#..", "#####", ".....", "#####"},
                                          0,
                                          2,
                                          2,
                                          kDown,
                                          0,
                                          kDown,
                                          0,
                                          2,
                                          0,
                                          kDown,
                                          kUp,
                                          kDown,
                                          100,
                                          110},
                             // The player in the car's row behind a wall, on a slot that never
                             // chased: the second preference is 0, which is accepted, so it stands.
                             DecisionCase{"WallTowardPlayerNeverSetStands",
                                          {"##.##", "##.##", ".#.#.", "##.##", "##.##"},
                                          0,
                                          2,
                                          2,
                                          kLeft,
                                          0,
                                          0,
                                          0,
                                          0,
                                          2,
                                          kNone,
                                          kLeft,
                                          0,
                                          100,
                                          100},
                             DecisionCase{"WallTowardPlayerKeptPreferenceUsed",
                                          {"##.##", "##.##", ".#.#.", "##.##", "##.##"},
                                          0,
                                          2,
                                          2,
                                          kLeft,
                                          0,
                                          kDown,
                                          0,
                                          0,
                                          2,
                                          kDown,
                                          kLeft,
                                          kDown,
                                          100,
                                          110},
                             // The player in the car's cell: both earlier preferences stand.
                             DecisionCase{"PlayerInCarCellKeepsPreferences", kPlaza, 0, 2, 2, kLeft,
                                          kRight, kUp, 0, 2, 2, kRight, kRight, kUp, 110, 100},
                             // The trail beats the chase for cars 0 and 2, never for car 1.
                             DecisionCase{"Car0FollowsTrail", kPlaza, 0, 2, 2, kLeft, 0, 0, kDown,
                                          0, 2, kDown, 0, 0, 100, 110},
                             DecisionCase{"Car1IgnoresTrail", kPlaza, 1, 2, 2, kLeft, 0, 0, kDown,
                                          0, 2, kLeft, kLeft, 0, 90, 100},
                             DecisionCase{"Car2FollowsTrail", kPlaza, 2, 2, 2, kLeft, 0, 0, kDown,
                                          0, 2, kDown, 0, 0, 100, 110},
                             DecisionCase{"TrailClosedFromCellIgnored",
                                          {".....", ".....", ".....", "..#..", "....."},
                                          0,
                                          2,
                                          2,
                                          kLeft,
                                          0,
                                          kUp,
                                          kDown,
                                          0,
                                          2,
                                          kLeft,
                                          kLeft,
                                          kUp,
                                          90,
                                          100}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the step -------------------------------------------------------------

struct StepCase {
    int x, y;
    int16_t direction;
    // Expected pixels and cells after one step.
    int wantX, wantY, wantCellX, wantCellY;
};

std::ostream& operator<<(std::ostream& os, const StepCase& c) {
    return os << "x" << c.x << " y" << c.y << " direction " << c.direction;
}

class Step : public ::testing::TestWithParam<StepCase> {};

TEST_P(Step, TenPixelsKeptInsideTheTrack) {
    const StepCase& c = GetParam();
    GameState g;
    // CellX 77 and CellY 66 lie outside the track, so a cell the step recomputes stands out, and
    // the untouched axis must still read 77 or 66.
    g.Enemies[1] = {77, 66, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), c.direction,
                    0,  0};
    // Moves car 1 along the given heading and recomputes the cell on the axis it moved.
    update_direction(g, c.direction, 1);
    const EnemyCar& car = g.Enemies[1];
    EXPECT_EQ(car.X, c.wantX);
    EXPECT_EQ(car.Y, c.wantY);
    EXPECT_EQ(car.CellX, c.wantCellX);  // 77 or 66: the other axis is not touched
    EXPECT_EQ(car.CellY, c.wantCellY);
}

// One step is 10 pixels, and moves stop at the track's edges: 1150 down stays 1150 and 0 left
// stays 0, with 1150 being row 23 at 50 pixels a row. kNone and 7 are not directions, so nothing
// moves.
INSTANTIATE_TEST_SUITE_P(EnemyCars, Step,
                         ::testing::Values(StepCase{500, 1140, kDown, 500, 1150, 77, 23},
                                           StepCase{500, 1150, kDown, 500, 1150, 77, 23},
                                           StepCase{10, 300, kLeft, 0, 300, 0, 66},
                                           StepCase{0, 300, kLeft, 0, 300, 0, 66},
                                           StepCase{940, 300, kRight, 950, 300, 19, 66},
                                           StepCase{300, 10, kUp, 300, 0, 77, 0},
                                           // 20 pixels past a corner is still
                                           // that cell; 30 is the next one.
                                           StepCase{60, 300, kRight, 70, 300, 1, 66},
                                           StepCase{70, 300, kRight, 80, 300, 2, 66},
                                           StepCase{300, 130, kUp, 300, 120, 77, 2},
                                           StepCase{300, 300, kNone, 300, 300, 77, 66},
                                           StepCase{300, 300, 7, 300, 300, 77, 66}),
                         [](const auto& i) {
                             return vdtest::caseName("at", i.param.x, i.param.y, "heading",
                                                     i.param.direction);
                         });

// --- collisions -------------------------------------------------------------

struct CollisionCase {
    // The car's pixel offset from the player, and whether TankMode is on.
    int dx, dy;
    bool tank;
    bool crash;
};

std::ostream& operator<<(std::ostream& os, const CollisionCase& c) {
    return os << "dx" << c.dx << " dy" << c.dy << (c.tank ? " tank" : "");
}

class Collision : public ::testing::TestWithParam<CollisionCase> {};

TEST_P(Collision, ThresholdsAndTankMode) {
    const CollisionCase& c = GetParam();
    // On an all-wall track a car with no heading and no preferences stands.
    auto g = track({});
    ScreenVars v;
    // The player is at cell (10,10), which is pixel (500,500).
    placePlayer(*g, v, 10, 10);
    g->EnemyCount = 1;
    g->Enemies[0].X = static_cast<int16_t>(500 + c.dx);
    g->Enemies[0].Y = static_cast<int16_t>(500 + c.dy);
    // The cell is derived from the pixel with cellOf, so the tick sees a position that agrees with
    // itself.
    g->Enemies[0].CellX = cellOf(500 + c.dx);
    g->Enemies[0].CellY = cellOf(500 + c.dy);
    g->TankMode = c.tank ? kOn : kOff;
    enemycar_timer_Timer(*g, v);
    // The car must not have moved, so the crash was judged at exactly the given offset.
    ASSERT_EQ(g->Enemies[0].X, 500 + c.dx);
    ASSERT_EQ(g->Enemies[0].Y, 500 + c.dy);
    EXPECT_EQ(g->CarCrashed, c.crash ? kOn : kOff);
}

// A crash needs the car within 30 pixels across and 20 up or down. (30,20) hits in each sign
// combination tried, while 40 across or 30 down misses. In tank mode even a car right on the
// player sets no crash.
INSTANTIATE_TEST_SUITE_P(
    EnemyCars, Collision,
    ::testing::Values(CollisionCase{30, 20, false, true}, CollisionCase{-30, -20, false, true},
                      CollisionCase{30, -20, false, true}, CollisionCase{0, 0, false, true},
                      CollisionCase{40, 0, false, false}, CollisionCase{-40, 0, false, false},
                      CollisionCase{0, 30, false, false}, CollisionCase{0, -30, false, false},
                      CollisionCase{30, 20, true, false}, CollisionCase{0, 0, true, false}),
    [](const auto& i) {
        return vdtest::caseName("dx", i.param.dx, "dy", i.param.dy, i.param.tank ? "tank" : "car");
    });

// --- the whole tick ---------------------------------------------------------

TEST(EnemyTick, BonusLevelDoesNothing) {
    auto g = track(kPlaza);
    ScreenVars v;
    placePlayer(*g, v, 2, 2);
    placeCar(*g, 0, 2, 2, kLeft);  // on the player, but not in use
    // A count of 0 means no slot is in use, so even a car on the player is neither moved nor
    // counted as a crash.
    g->EnemyCount = 0;
    enemycar_timer_Timer(*g, v);
    EXPECT_EQ(g->Enemies[0].X, 100);
    EXPECT_EQ(g->Enemies[0].Direction, kLeft);
    EXPECT_EQ(g->CarCrashed, kOff);
}

TEST(EnemyTick, StunnedCarStandsButStillCrashesThePlayer) {
    auto g = track(kPlaza);
    ScreenVars v;
    placePlayer(*g, v, 2, 2);
    g->EnemyCount = 2;
    placeCar(*g, 0, 0, 0, kRight);  // stunned, far from the player
    placeCar(*g, 1, 2, 2, kUp);     // stunned, on the player
    g->Enemies[1].Y = 110;
    // Stunned cars keep their place and heading, even car 0 with a trail under it. Car 1, 10
    // pixels below the player, still sets CarCrashed.
    g->EnemyStunned[0] = kOn;
    g->EnemyStunned[1] = kOn;
    g->track_array_path[0][0] = kDown;
    enemycar_timer_Timer(*g, v);
    EXPECT_EQ(g->Enemies[0].X, 0);
    EXPECT_EQ(g->Enemies[0].Y, 0);
    EXPECT_EQ(g->Enemies[0].Direction, kRight);
    EXPECT_EQ(g->Enemies[1].Y, 110);
    EXPECT_EQ(g->Enemies[1].Direction, kUp);
    EXPECT_EQ(g->CarCrashed, kOn);
}

TEST(EnemyTick, GoesOnWithTheOtherCarsAfterACollision) {
    auto g = track(kPlaza);
    ScreenVars v;
    placePlayer(*g, v, 0, 0);
    g->EnemyCount = 2;
    placeCar(*g, 0, 1, 0, kLeft);  // 10 pixels short of hitting the player
    // Car 0 starts 40 pixels right of the player, which misses, and its step left brings it to 30,
    // which hits, so the collision check runs after the step.
    g->Enemies[0].X = 40;
    // Car 1 is four columns and four rows from the player at (0,0). The tie goes vertical, so it
    // turns up and Y drops from 200 to 190, which shows the loop goes on past the crash.
    placeCar(*g, 1, 4, 4, kRight);  // chases from afar
    enemycar_timer_Timer(*g, v);
    EXPECT_EQ(g->CarCrashed, kOn);
    EXPECT_EQ(g->Enemies[0].X, 30);
    EXPECT_EQ(g->Enemies[1].Direction, kUp);
    EXPECT_EQ(g->Enemies[1].Y, 190);
}

TEST(EnemyTick, YieldsAfterEachCarAndRereadsTheCount) {
    // A handler reached through a yield (as a stage reload would) cuts the
    // cars down to one; the cars after that yield do not move.
    auto g = track(kPlaza);
    ScreenVars v;
    placePlayer(*g, v, 0, 0);
    g->EnemyCount = 3;
    // Each car starts at X 200 (column 4), so X != 200 marks a car that has moved.
    for (int i = 0; i < 3; ++i) placeCar(*g, i, 4, i + 1, kLeft);
    platform::Hitime reload;
    int fired = 0;
    int movedAtFire = 0;
    // Runs only when the tick yields to the event loop. It counts the cars moved so far, cuts the
    // count to one and disables itself so that it fires once.
    reload.onTimer = [&] {
        ++fired;
        for (int i = 0; i < 3; ++i) movedAtFire += g->Enemies[i].X != 200;
        g->EnemyCount = 1;
        reload.setEnabled(false);
    };
    reload.setInterval(1);
    reload.setEnabled(true);
    enemycar_timer_Timer(*g, v);
    // Disabled again here so the timer cannot fire after the tick if it never ran during it.
    reload.setEnabled(false);
    ASSERT_EQ(fired, 1);
    // At least one car moved before the handler ran, but not all of them, so the yield fell
    // between cars.
    ASSERT_GE(movedAtFire, 1);
    ASSERT_LT(movedAtFire, 3);
    // Exactly the cars moved before the cut have moved; the later ones stayed put because the loop
    // rereads the count after each yield.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g->Enemies[i].X != 200, i < movedAtFire) << "car " << i;
}

TEST(EnemyTick, NoRandomness) {
    // Two runs of many ticks from the same state end in the same place.
    auto run = [] {
        // Pillars give the cars real choices at junctions, and the trail at (5,2) adds a trail
        // decision as well.
        auto g = track({"..........", ".##.##.##.", "..........", ".#.#..#.#.", ".........."});
        ScreenVars v;
        placePlayer(*g, v, 0, 4);
        g->EnemyCount = 3;
        for (int i = 0; i < 3; ++i) placeCar(*g, i, 9, 0, kLeft);
        g->track_array_path[5][2] = kDown;
        std::vector<int> trace;
        for (int t = 0; t < 60; ++t) {
            enemycar_timer_Timer(*g, v);
            // X * 10000 + Y packs both pixels into one number, and Y stays well below 10000 here,
            // so different positions never share a value.
            for (int i = 0; i < 3; ++i) trace.push_back(g->Enemies[i].X * 10000 + g->Enemies[i].Y);
        }
        return trace;
    };
    // Each run builds its own fresh state, so equal traces mean the tick's outcome depends only on
    // that state.
    EXPECT_EQ(run(), run());
}

TEST(EnemyTick, PlayingScreenRunsItOnTheEngineStateAndItsPlayerCell) {
    Main_Screen screen;
    // The screen's methods work on the global game, so it is saved here and restored at the end.
    // Every check below is an EXPECT, so the restore line is reached even when one fails.
    const GameState saved = game;
    auto g = track(kPlaza);
    game = *g;
    game.EnemyCount = 1;
    placeCar(game, 0, 2, 2, kLeft);
    // The chase reads the window's cell of the player, not its pixels.
    game.HeroX = 0;
    game.HeroY = 0;
    screen.vars.CurrentX = 2;
    screen.vars.CurrentY = 4;
    // Pixels (0,0) would pull the car up or left, but the cell (2,4) draws it down, so Y goes from
    // 100 to 110.
    screen.enemycar_timer_Timer();
    EXPECT_EQ(game.Enemies[0].Direction, kDown);
    EXPECT_EQ(game.Enemies[0].Y, 110);
    // Up is open from (2,2) on the plaza, so the stored trail reads back.
    screen.set_track_array_path(2, 2, kUp);
    EXPECT_EQ(screen.get_track_array_path(2, 2), kUp);
    EXPECT_EQ(screen.get_available_moves(0, 0), 8 + 1);
    EXPECT_EQ(screen.valid_move(kLeft, 0, 0), kOff);
    EXPECT_EQ(screen.opp_direction(kLeft), kRight);
    // One decrement turns the stored kUp into kDown, an expectation that rests on kUp being one
    // more than kDown.
    screen.decrement_track_array_path();
    EXPECT_EQ(game.track_array_path[2][2], kDown);
    screen.init_track_array_path();
    EXPECT_EQ(game.track_array_path[2][2], 0);
    // Steps car 0 right, from X 100 to 110.
    screen.update_direction(kRight, 0);
    EXPECT_EQ(game.Enemies[0].X, 110);
    game = saved;
}
