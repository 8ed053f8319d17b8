/*
 * Implements the game-flow fixture: it builds tracks from character maps and small files for the
 * tests, and it resets and then restores the global game state, the sound tables, the scratch
 * folders and the recorders around each test. SetUp resets the globals and hooks before it creates
 * the screen and runs Form_Load on it. It also installs a message-box handler that records each
 * box and then answers it. TearDown reports unexpected boxes, stops the probe before the screen is
 * destroyed, and frees each wave entry's data before the table is reinitialised. openSound and
 * syncEffects count effect plays by watching each effect slot's sound number change between
 * toolkit calls.
 */
#include "flow_fixture.h"

#include <fstream>

#include "engine/engine_fixture.h"
#include "game/engine/engine_hooks.h"
#include "game/frontend/data_folder.h"
#include "game/sound/sound.h"
#include "platform/files.h"
#include "platform/memory_block.h"
#include "platform/sound_toolkit.h"
#include "sound/sound_fixture.h"

namespace vindrel::flowtest {

// Starts from kTrackRows strings of kTrackColumns walls and puts the caller's string in row 0
// unchecked, so a row0 of the wrong length gives a row of that length.
std::vector<std::string> rowZeroTrack(const std::string& row0) {
    std::vector<std::string> rows(kTrackRows, std::string(kTrackColumns, '#'));
    rows[0] = row0;
    // Indexed as rows[y][x]: row 23, column 0, the (0, 23) of the header, becomes the only open
    // cell outside row 0.
    rows[23][0] = '.';
    return rows;
}

std::vector<std::string> openTrack() {
    return test::openTrack();
}

std::vector<uint8_t> shortSong() {
    // The header chunk comes first, then the track chunk's tag and its length field, which counts
    // the twelve event bytes pushed below; changing the events means changing that field too.
    std::vector<uint8_t> smf = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, 12};
    for (uint8_t b : {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00})
        smf.push_back(static_cast<uint8_t>(b));
    return smf;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps every byte as given, and any earlier file at the path is truncated; the
    // bytes are flushed when the stream closes at the end of the function.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

QImage region(const platform::Surface& s, int x, int y, int w, int h) {
    // copy returns a separate image, so a comparison is not affected by later drawing on the
    // store.
    return s.image().copy(x, y, w, h);
}

void GameFlow::SetUp() {
    // An ASSERT in SetUp ends only SetUp, and gtest then skips the test body.
    ASSERT_TRUE(appDir.isValid());
    ASSERT_TRUE(dataDir.isValid());
    // Every test starts at noon: waits read a clock of single precision, so
    // how long they last depends a little on the time of day.
    platform::virtualclock::enable();
    // The sprite form stays loaded across tests, so its pictures are loaded once per process.
    if (!sprite_form().loaded) {
        ASSERT_TRUE(sprite_form().load());
    }
    // Globals are reset here, before the screen exists, because Form_Load below reads them.
    game = GameState{};
    fillLevelTable();
    hooks = EngineHooks{};
    SoundEnabled = MusicEnabled = SoundAvailable = 0;
    platform::soundtest::reset();
    InitWaveTable();
    SoundIds = {};
    platform::setAppPathForTesting(appDir.path().toStdString());
    DataFolder = dataDir.path().toStdString();
    // Every box is recorded before it is answered, so tests see boxes even when their own answer
    // function is used.
    platform::setMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
        boxes.push_back(r);
        if (answer) return answer(r);
        // Masking and then comparing with vbYesNo requires every bit of vbYesNo in the style; such
        // a box gets No, any other gets OK.
        return static_cast<int>(r.style & platform::vbYesNo) == platform::vbYesNo
                   ? static_cast<int>(platform::vbNo)
                   : static_cast<int>(platform::vbOK);
    });
    // Builds one recorder per hook name. The names passed below are string literals, so the
    // captured pointer stays valid.
    auto record = [this](const char* name) {
        return [this, name] {
            hookCalls.push_back({name, game.CurrentLevel, game.CurrentStage, game.Score,
                                 platform::soundtest::songPlaying()});
        };
    };
    hooks.CheckHighScore = record("CheckHighScore");
    hooks.showWinnerForm = record("showWinnerForm");
    hooks.PollJoystick = record("PollJoystick");
    screen = std::make_unique<Main_Screen>();
    screen->Form_Load();
    // Most tests count flags and columns from a full gauge: the fuel timer
    // drains only in the tests that connect it.
    screen->Timer2.onTimer = nullptr;
}

void GameFlow::TearDown() {
    // ADD_FAILURE rather than an ASSERT, so every unexpected box is listed, not only the first.
    if (noBoxesExpected) {
        for (const auto& b : boxes)
            ADD_FAILURE() << "unexpected message box: " << b.title.toStdString() << ": "
                          << b.prompt.toStdString();
    }
    // The probe is stopped before the screen goes, so a watch closure that reads screen cannot run
    // after the reset.
    probe.setEnabled(false);
    screen.reset();
    hooks = EngineHooks{};
    platform::soundtest::reset();
    // Each entry's data is freed before InitWaveTable resets the table, which would otherwise
    // leave the blocks unreachable.
    for (WaveEntry& e : WaveTable) platform::GlobalFree(e.Data);
    InitWaveTable();
    SoundIds = {};
    SoundEnabled = MusicEnabled = SoundAvailable = 0;
    platform::setMsgBoxHandler({});
    platform::setAppPathForTesting("");
}

void GameFlow::writeLevel(int level, const std::vector<std::string>& rows) {
    // The file name comes from LevelTable, which SetUp fills, so this works only after SetUp; the
    // level index is not checked.
    writeFile(appDir.filePath(QString::fromStdString(LevelTable[level].FileName)).toStdString(),
              test::levelBytes(rows));
}

void GameFlow::useShippedLevels() {
    // From here on the engine reads levels from the built game, not appDir, so levels written with
    // writeLevel are no longer read.
    platform::setAppPathForTesting(VD_GAME_DIR);
}

void GameFlow::loadLevel(int level, int stage) {
    // The level and stage are set first because Load_Level_Data loads whatever game holds.
    game.CurrentLevel = static_cast<int16_t>(level);
    game.CurrentStage = static_cast<int16_t>(stage);
    screen->Load_Level_Data();
}

void GameFlow::freeze() {
    screen->stop_game();
    // stop_game leaves the game-state tick running, as the pause test shows, so it is switched off
    // here as well.
    screen->Game_Loop.setEnabled(false);
}

void GameFlow::place(int x, int y, int16_t dir) {
    // Current and last positions are set alike, so the next tick sees no earlier movement; cellOf
    // turns the pixel position into the cell fields.
    game.HeroX = game.LastHeroX = static_cast<int16_t>(x);
    game.HeroY = game.LastHeroY = static_cast<int16_t>(y);
    screen->vars.CurrentX = screen->vars.LastCellX = cellOf(x);
    screen->vars.CurrentY = screen->vars.LastCellY = cellOf(y);
    game.HeroDirection = screen->vars.LastDirection = dir;
}

void GameFlow::ticks(int n) {
    // Calls the render tick directly, meant for use after freeze.
    for (int i = 0; i < n; ++i) screen->Hitime2_Timer();
}

void GameFlow::connectFuelTimer() {
    screen->Timer2.onTimer = [this] { screen->Timer2_Timer(); };
}

void GameFlow::watch(std::function<void()> look) {
    // Replaces any earlier look; the 1 ms interval makes it run at every millisecond of virtual
    // time.
    probe.onTimer = std::move(look);
    probe.setInterval(1);
    probe.setEnabled(true);
}

void GameFlow::openSound(bool device) {
    if (!device) {
        // No output device: the toolkit opens silent and every play starts.
        platform::soundtest::Detection none;
        none.record.DeviceBits = 0;
        none.record.DigitalCaps =
            platform::dws_DIGITAL_PLAYBACK | platform::dws_DIGITAL_11025_STEREO_8BIT;
        platform::soundtest::injectDetection(none);
    }
    OpenSound();
    ASSERT_TRUE(platform::soundtest::isOpen());
    for (int k = 1; k <= 9; ++k) {
        const std::string path = platform::joinPath(appDir.path().toStdString(), kEffectFiles[k]);
        // Each effect gets a tone file under its name in appDir. An ASSERT here ends only
        // openSound, not the calling test.
        writeFile(path, soundfixture::toneWav(5));
        SoundIds[k] = dwsLoadWave(path);
        ASSERT_GE(SoundIds[k], 0) << k;
    }
    // The baseline is taken after loading, so loading itself counts as no play.
    for (int k = 1; k <= 9; ++k) lastSoundNum_[k] = WaveTable[SoundIds[k]].SoundNum;
    plays_ = {};
    soundCalls.clear();
    platform::soundtest::setTrace([this](std::string_view routine) {
        // Syncing before each routine name is recorded attributes a play to the interval in which
        // it happened.
        syncEffects();
        soundCalls.emplace_back(routine);
    });
    // -1 is the engine's "on" value for these switches.
    SoundEnabled = MusicEnabled = SoundAvailable = -1;
}

// Every play gives the slot a new sound number, and between two toolkit calls
// at most one play happens: a changed number is one play of that effect.
void GameFlow::syncEffects() {
    for (int k = 1; k <= 9; ++k) {
        const int16_t n = WaveTable[SoundIds[k]].SoundNum;
        // If a slot's number changed more than once between two syncs, only one play is counted.
        if (n != lastSoundNum_[k]) {
            ++plays_[k];
            lastSoundNum_[k] = n;
        }
    }
}

int GameFlow::effectPlays(int k) {
    // Syncs first, so a play made since the last toolkit call is included.
    syncEffects();
    return plays_[k];
}

}  // namespace vindrel::flowtest
