#pragma once
// Helpers shared by the engine tests: a fresh game, a playing screen, level
// files written from small character maps, and stores with known pixels.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "game/engine/main_screen.h"
#include "platform/msgbox.h"

namespace vindrel::test {

// A track as 24 strings of 20 characters: '.' road, '#' wall, 'F' flag,
// 'S' special flag, 'R' rock, 'K' skid, '~' not drawn. Cell (c, r) uses the
// tile (c % 7, r % 9) so every painted cell shows which tile it came from.
std::vector<uint8_t> levelBytes(const std::vector<std::string>& rows);
std::vector<std::string> openTrack();  // all road but a flag in the far corner (19,23)

// Fills a store so that every pixel is different and tells its position.
void fillPattern(platform::Surface& s, uint32_t seed);

// The track window's frame as drawn from scratch for the game `g`: the track
// at the scroll, then the player's car and every enemy car that has a
// heading over it.
QImage frameFromScratch(const GameState& g);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string writeLevel(const std::string& name, const std::vector<uint8_t>& bytes);
    QTemporaryDir dir;
    std::unique_ptr<Main_Screen> screen;
    std::vector<platform::MsgBoxRequest> boxes;
};

}  // namespace vindrel::test
