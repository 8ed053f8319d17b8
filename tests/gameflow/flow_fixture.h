#pragma once
// Whole games under the virtual clock: a playing screen with the compiled-in
// pictures, level files written from character maps into a scratch program
// folder (or the shipped levels), a scratch data folder for the saved game,
// message boxes and engine hooks recorded, and the effects counted.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/engine/main_screen.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/timers.h"

namespace vindrel::flowtest {

// A track as 24 strings of 20 characters ('.' road, '#' wall, 'F' flag,
// 'S' special flag, 'R' rock, 'K' skid patch). Row 0 is given; every other
// row is wall, except (0, 23): the enemy cars' start cell, walled in so that
// they never leave it.
std::vector<std::string> rowZeroTrack(const std::string& row0);
// All road but a flag in the far corner (19, 23); the enemy start is (0, 23).
std::vector<std::string> openTrack();

// What the engine asked of the hooks, in order.
struct HookCall {
    std::string name;
    int level = 0, stage = 0;
    int32_t score = 0;
    bool songPlaying = false;
};

class GameFlow : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the level file of `level` (its name from the level table) into
    // the scratch program folder.
    void writeLevel(int level, const std::vector<std::string>& rows);
    // Points the program's folder at the built game with the shipped levels.
    void useShippedLevels();

    // Loads `level` at `stage` the way the cheat dialog's level jump does.
    void loadLevel(int level, int stage = 1);
    // Stops every game timer so a test can call the ticks itself.
    void freeze();
    // Puts the player car at (x, y) heading `dir`, as if the previous tick had
    // left it there.
    void place(int x, int y, int16_t dir);
    void ticks(int n);

    void advance(int64_t ms) { platform::virtualclock::advance(ms); }
    bool runUntil(const std::function<bool()>& pred, int64_t maxMs) {
        return platform::virtualclock::advanceUntil(pred, maxMs);
    }
    // Gives the fuel timer back its tick, one fuel step a second.
    void connectFuelTimer();
    // Runs `look` every millisecond of virtual time, also while a handler
    // waits or yields (the stage end's count, the explosion).
    void watch(std::function<void()> look);
    platform::StdTimer probe;

    // Opens the sound toolkit and loads a short tone for each of the nine
    // effects; switches sound and music on. Without `device` the toolkit
    // opens silent (every play starts, nothing is heard); with it, SDL's
    // dummy device plays effects and songs in real time.
    void openSound(bool device = false);
    // Effect k (1..9) plays asked for since openSound.
    int effectPlays(int k);
    // The toolkit routines called since openSound, in order.
    std::vector<std::string> soundCalls;

    QTemporaryDir appDir;
    QTemporaryDir dataDir;
    std::unique_ptr<Main_Screen> screen;
    std::vector<platform::MsgBoxRequest> boxes;
    // How message boxes are answered (default: OK, or No to a yes/no box).
    std::function<int(const platform::MsgBoxRequest&)> answer;
    std::vector<HookCall> hookCalls;
    // Any message box fails the test unless the test expects one.
    bool noBoxesExpected = true;

private:
    void syncEffects();
    std::array<int, 10> plays_{};
    std::array<int16_t, 10> lastSoundNum_{};
};

// Little-endian bytes of a one-note MIDI song.
std::vector<uint8_t> shortSong();
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The pixels of a w x h rectangle of a store, for comparisons.
QImage region(const platform::Surface& s, int x, int y, int w, int h);

}  // namespace vindrel::flowtest
