// The level compiler's chase simulation must move a car exactly as the
// game's own enemy tick does, or its verdict on a track (the cars stay at
// their start) would be about another game. Here the real tick and the
// simulation run side by side with the player's car standing still.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "flow_fixture.h"
#include "level_chase.h"
#include "level_format.h"
#include "level_text.h"

namespace vindrel::flowtest {
namespace {

class ChaseSimulation : public GameFlow {
protected:
    // Writes `level` as level `number`'s file and loads it, every timer stopped.
    void loadAs(int number, const levelc::Level& level) {
        writeFile(
            appDir.filePath(QString::fromStdString(LevelTable[number].FileName)).toStdString(),
            levelc::encodeLevel(level));
        loadLevel(number);
        freeze();
    }

    // The real enemy tick, `ticks` times (or until a car touches the
    // player's car), with the player standing on `player`: car 0's cells.
    std::vector<levelc::CellPos> engineTrack(levelc::CellPos player, int ticks) {
        place(player.column * kCellSize, player.row * kCellSize, 0);
        std::vector<levelc::CellPos> cells;
        for (int t = 0; t < ticks && game.CarCrashed == 0; ++t) {
            screen->enemycar_timer_Timer();
            cells.push_back({game.Enemies[0].CellX, game.Enemies[0].CellY});
        }
        return cells;
    }
};

levelc::Level fixture(const char* name) {
    std::ifstream in(std::string(VD_SOURCE_DIR "/tests/levels/fixtures/") + name);
    std::stringstream text;
    text << in.rdbuf();
    return levelc::parseLevelText(text.str()).level;
}

TEST_F(ChaseSimulation, MovesTheCarAsTheGameDoes) {
    // A track whose cars stay at home and one whose cars hunt, the player
    // standing in each corner and in the middle.
    const levelc::Level idle = fixture("madman_5_idle.txt");
    const levelc::Level guarded = fixture("target_2_guarded.txt");
    for (const levelc::Level* level : {&idle, &guarded}) {
        for (const levelc::CellPos player :
             {levelc::CellPos{0, 0}, {18, 0}, {0, 12}, {18, 22}, {10, 10}}) {
            const int16_t type = level->at(player.column, player.row).cellType;
            if (type == levelc::cell::kWall || type == levelc::cell::kRock) continue;
            // A fresh game each time: the chase preferences outlive a load.
            game = GameState{};
            fillLevelTable();
            loadAs(23, *level);
            const auto expected = levelc::chaseTrack(*level, player, levelc::kStandstillTicks);
            const auto actual = engineTrack(player, levelc::kStandstillTicks);
            EXPECT_EQ(actual, expected)
                << "player at (" << player.column << "," << player.row << ")";
        }
    }
}

}  // namespace
}  // namespace vindrel::flowtest
