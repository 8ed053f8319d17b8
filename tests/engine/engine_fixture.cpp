/*
 * Builds the shared setup for the engine tests. levelBytes turns a character map into level bytes:
 * three 16-bit values per cell, the tile column, the tile row and the cell type. openTrack
 * supplies the smallest map the game will play. frameFromScratch redraws the track window straight
 * from GameState, so a test can compare it with what the screen itself drew. EngineTest::SetUp
 * resets the game, calls fillLevelTable and captures every message box, answering it OK, before it
 * creates the Main_Screen; TearDown destroys the screen before it clears that handler.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

#include <fstream>

#include "platform/files.h"
#include "platform/msgbox.h"

namespace vindrel::test {

// Cells are written row by row, with the column as the inner loop. rows.at throws
// std::out_of_range if the map has fewer than kTrackRows strings or a string is shorter than
// kTrackColumns.
std::vector<uint8_t> levelBytes(const std::vector<std::string>& rows) {
    platform::RecordWriter w;
    for (int r = 0; r < kTrackRows; ++r)
        for (int c = 0; c < kTrackColumns; ++c) {
            int16_t type = kRoad;
            // Any character not listed below, such as '.', keeps the kRoad default.
            switch (rows.at(r).at(c)) {
                case '#':
                    type = kWall;
                    break;
                case 'F':
                    type = kFlag;
                    break;
                case 'S':
                    type = kSpecialFlag;
                    break;
                case 'R':
                    type = kRock;
                    break;
                case 'K':
                    type = kSkid;
                    break;
                case '~':
                    type = kNotDrawn;
                    break;
                default:
                    break;
            }
            // Tile coordinates wrap around: cell (15, 20) is written as tile (1, 2), because 15 %
            // 7 = 1 and 20 % 9 = 2.
            w.i16(static_cast<int16_t>(c % 7));
            w.i16(static_cast<int16_t>(r % 9));
            w.i16(type);
        }
    return w.bytes();
}

std::vector<std::string> openTrack() {
    std::vector<std::string> rows(24, std::string(20, '.'));
    rows[23][19] = 'F';  // the game plays no track without a flag
    return rows;
}

// World positions become window positions by subtracting the scroll. The hero is drawn before the
// enemies, so an enemy that overlaps the hero is drawn on top of it.
QImage frameFromScratch(const GameState& g) {
    SpriteForm& sf = sprite_form();
    platform::Picture view(kViewWidth, kViewHeight);
    platform::BitBlt(view, 0, 0, kViewWidth, kViewHeight, Entire_Track().track_bitmap, g.ScrollX,
                     g.ScrollY, platform::SRCCOPY);
    DrawMaskedSprite(sf.hero_sprites, g.HeroDirection, g.HeroX - g.ScrollX, g.HeroY - g.ScrollY,
                     kCarWidth, kCarHeight, view);
    for (int i = 0; i < g.EnemyCount; ++i) {
        const EnemyCar& car = g.Enemies[i];
        // An enemy whose heading is outside 1 to 4 is left out of the frame.
        if (car.Direction < 1 || car.Direction > 4) continue;
        // Every enemy uses the one sprite set picked by the game-wide EnemySpeedClass.
        DrawMaskedSprite(sf.enemy_sprites[g.EnemySpeedClass], car.Direction, car.X - g.ScrollX,
                         car.Y - g.ScrollY, kCarWidth, kCarHeight, view);
    }
    return view.image();
}

void fillPattern(platform::Surface& s, uint32_t seed) {
    // Each pixel's colour mixes the seed, x and y with different multipliers. It keeps the low 24
    // bits and forces alpha to opaque.
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.mutableImage().setPixel(
                x, y,
                0xFF000000u | ((seed * 0x9E3779B1u + x * 2654435761u + y * 40503u) & 0xFFFFFFu));
}

void EngineTest::SetUp() {
    game = GameState{};
    fillLevelTable();
    // The handler captures this fixture, which is why TearDown must clear it. Each box is recorded
    // and answered OK, so no dialog waits for input.
    platform::setMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
        boxes.push_back(r);
        return platform::vbOK;
    });
    screen = std::make_unique<Main_Screen>();
}

void EngineTest::TearDown() {
    // The screen is destroyed while the handler can still record any box it raises, and only then
    // is the handler removed.
    screen.reset();
    platform::setMsgBoxHandler({});
}

// Writes into the temporary directory, replacing any file with the same name, and returns the full
// path. A failed write is not detected.
std::string EngineTest::writeLevel(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace vindrel::test
