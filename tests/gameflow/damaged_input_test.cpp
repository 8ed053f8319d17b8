// Damaged input met during play: a level file that cannot be read stops the
// game with one message and costs no car, a crash restart runs its crash
// once, and every record the game saves is one it restores.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "engine/engine_fixture.h"
#include "flow_fixture.h"
#include "game/engine/level_file.h"
#include "game/engine/saved_game.h"
#include "game/frontend/data_folder.h"
#include "platform/files.h"

namespace vindrel::flowtest {
namespace {

const std::string kTwoFlags = "..F.F...............";

class DamagedInput : public GameFlow {
protected:
    std::string levelPath(int level) {
        return platform::joinPath(appDir.path().toStdString(), "\\" + LevelTable[level].FileName);
    }
    bool stoppedAsAtTheEnd() const {
        return game.GameRunning == 0 && !screen->Game_Loop.enabled() &&
               !screen->Hitime1.enabled() && !screen->Hitime2.enabled() &&
               !screen->enemycar_timer.enabled() && !screen->Timer2.enabled() &&
               screen->Picture1->picture() == sprite_form().intro_picture.image();
    }
};

struct UnreadableCase {
    const char* name;
    // What becomes of a good level file, given its bytes: nothing for no file.
    std::function<std::optional<std::vector<uint8_t>>(std::vector<uint8_t>)> damage;
    const char* says;
};

class UnreadableLevel : public DamagedInput,
                        public ::testing::WithParamInterface<UnreadableCase> {};

// A new game on a level file that is missing, cut short, or of the right size
// with a track the game cannot play: one message, the game stopped as at its
// end, no car lost however long the player waits, and nothing saved.
TEST_P(UnreadableLevel, ANewGameStopsWithOneMessageAndLosesNoCar) {
    writeLevel(1, rowZeroTrack(kTwoFlags));
    const std::string path = levelPath(1);
    const auto damaged = GetParam().damage(*platform::readFile(path));
    if (!damaged) {
        ASSERT_TRUE(platform::deleteFile(path));
    } else {
        writeFile(path, *damaged);
    }
    noBoxesExpected = false;
    screen->init_game();
    advance(10000);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].prompt.contains(QString::fromStdString(path)));
    EXPECT_TRUE(boxes[0].prompt.contains(QLatin1String(GetParam().says)))
        << boxes[0].prompt.toStdString();
    EXPECT_EQ(game.CarsLeft, 5);
    EXPECT_EQ(game.CarCrashed, 0);
    EXPECT_EQ(game.GameOver, 0);
    EXPECT_TRUE(stoppedAsAtTheEnd());
    EXPECT_TRUE(hookCalls.empty() ||
                std::none_of(hookCalls.begin(), hookCalls.end(),
                             [](const HookCall& c) { return c.name == "CheckHighScore"; }));
    EXPECT_FALSE(platform::fileExists(saveGamePath()));
    // Esc finds no running game to quit or save.
    screen->Form_KeyDown(27, 0);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(platform::fileExists(saveGamePath()));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableLevel,
    ::testing::Values(
        UnreadableCase{"Missing", [](auto) { return std::nullopt; }, "cannot be read"},
        UnreadableCase{"Empty", [](auto) { return std::vector<uint8_t>{}; }, "too short"},
        UnreadableCase{"OneByteShort",
                       [](auto b) {
                           b.resize(2879);
                           return b;
                       },
                       "too short"},
        // What a sparse file of 3 GB reads as.
        UnreadableCase{"AllZero", [](auto) { return std::vector<uint8_t>(2880, 0); },
                       "has no road where the car starts"},
        UnreadableCase{"RandomBytes",
                       [](auto) {
                           std::vector<uint8_t> b(2880);
                           uint32_t x = 88172645u;
                           for (uint8_t& v : b) {
                               x = x * 1664525u + 1013904223u;
                               v = static_cast<uint8_t>(x >> 24);
                           }
                           return b;
                       },
                       "outside the tile set"}),
    [](const auto& info) { return std::string(info.param.name); });

// A level file of 2880 bytes followed by much more is read only as far as the
// format goes, and played.
TEST_F(DamagedInput, BytesAfterTheTrackAreNotRead) {
    auto bytes = test::levelBytes(rowZeroTrack(kTwoFlags));
    bytes.resize(bytes.size() + 4096, 0x7F);
    writeLevel(1, rowZeroTrack(kTwoFlags));
    writeFile(levelPath(1), bytes);
    screen->init_game();
    EXPECT_EQ(game.GameRunning, kOn);
    EXPECT_EQ(game.LastFlagIndex, 1);
    EXPECT_TRUE(boxes.empty());
}

// The level file is lost while a stage is played: the crash restart finds it
// unreadable. The crash costs its one car; the restart costs none, and runs
// the crash once although its message box handles events.
TEST_F(DamagedInput, ACrashRestartOnAnUnreadableLevelCostsOnlyTheCrashsCar) {
    writeLevel(1, rowZeroTrack(kTwoFlags));
    screen->init_game();
    ASSERT_EQ(game.CarsLeft, 5);
    ASSERT_TRUE(platform::deleteFile(levelPath(1)));
    noBoxesExpected = false;
    game.CarCrashed = kOn;
    ASSERT_TRUE(runUntil([] { return game.CarCrashed == 0; }, 5000));
    advance(10000);
    EXPECT_EQ(game.CarsLeft, 4);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].prompt.contains(QStringLiteral("cannot be read")));
    EXPECT_TRUE(stoppedAsAtTheEnd());
}

// The level file is damaged while a stage is played (a tile outside the tile
// set): the crash restart refuses it. Its message, which handles events a
// while, never runs the crash again, and the game stops with only the crash's
// car lost.
TEST_F(DamagedInput, AMessageDuringACrashRestartRunsTheCrashOnce) {
    writeLevel(1, rowZeroTrack(kTwoFlags));
    screen->init_game();
    auto bytes = *platform::readFile(levelPath(1));
    bytes[(3 * 20 + 4) * 6] = 7;  // tile column 7
    writeFile(levelPath(1), bytes);
    noBoxesExpected = false;
    int crashesSeen = 0;
    int16_t busyBefore = 0;
    answer = [&](const platform::MsgBoxRequest&) {
        // The box waits for the player a while, handling events meanwhile.
        advance(3000);
        return static_cast<int>(platform::vbOK);
    };
    watch([&] {
        if (screen->vars.AnimationBusy != 0 && busyBefore == 0) ++crashesSeen;
        busyBefore = screen->vars.AnimationBusy;
    });
    game.CarCrashed = kOn;
    ASSERT_TRUE(runUntil([] { return game.CarCrashed == 0; }, 8000));
    advance(200);
    EXPECT_EQ(game.CarsLeft, 4);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(crashesSeen, 1);
    EXPECT_TRUE(boxes[0].prompt.contains(QStringLiteral("outside the tile set")));
    EXPECT_TRUE(stoppedAsAtTheEnd());
}

}  // namespace
}  // namespace vindrel::flowtest

namespace vindrel::flowtest {
namespace {

// Every moment of a played game gives a record the restore accepts: taken
// every millisecond, also inside the yields of a flag's taking, a crash, a
// stage end's count and the loads.
class SavesDuringPlay : public DamagedInput {
protected:
    void watchSaves(std::function<void()> steer = {}) {
        watch([this, steer] {
            if (steer) steer();
            if (game.GameRunning == 0) return;
            SaveRecord r = lastRecord;
            fillSaveRecord(r, game);
            lastRecord = r;
            ++saves;
            if ((!saveRecordUsable(r) || !savedFlagsFitTrack(r, trackOf(r.Level))) &&
                refused.size() < 5)
                refused.push_back(
                    QStringLiteral("t=%1 level=%2 stage=%3 score=%4 step=%5 last=%6 left=%7 "
                                   "taken=%8 double=%9")
                        .arg(platform::nowMs())
                        .arg(r.Level)
                        .arg(r.Stage)
                        .arg(r.Score)
                        .arg(r.ExtraCarStep)
                        .arg(r.LastFlagIndex)
                        .arg(r.FlagsLeft)
                        .arg(r.FlagsTaken)
                        .arg(r.DoubleScore)
                        .toStdString());
            leftValues.insert(r.FlagsLeft);
        });
    }
    // The track of a level as its file holds it, read once.
    const Grid<TileCell>& trackOf(int level) {
        auto it = tracks.find(level);
        if (it == tracks.end()) {
            const auto bytes = platform::readFile(levelFilePath(level));
            it = tracks.emplace(level, decodeTrack(bytes.value_or(std::vector<uint8_t>{}))).first;
        }
        return it->second;
    }
    std::map<int, Grid<TileCell>> tracks;
    SaveRecord lastRecord;
    int saves = 0;
    std::vector<std::string> refused;
    std::set<int> leftValues;
};

TEST_F(SavesDuringPlay, TheLevel1ReplayWritesOnlyRecordsTheRestoreAccepts) {
    // The recorded route of the golden replay: flags, a crash and its restart.
    QFile f(QStringLiteral(VD_SOURCE_DIR "/tests/gameflow/replay_level1.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    std::vector<std::pair<int64_t, int16_t>> turns;
    const QStringList headings = {"none", "down", "up", "left", "right"};
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        const QStringList w = line.split(' ', Qt::SkipEmptyParts);
        if (w.size() == 3 && w[1] == QStringLiteral("heading"))
            turns.emplace_back(w[0].toLongLong(), static_cast<int16_t>(headings.indexOf(w[2])));
    }
    ASSERT_FALSE(turns.empty());
    useShippedLevels();
    connectFuelTimer();
    screen->init_game();
    watchSaves();
    const int64_t start = platform::nowMs();
    for (const auto& [at, heading] : turns) {
        const int64_t now = platform::nowMs() - start;
        if (at > now) advance(at - now);
        game.HeroDirection = heading;
    }
    advance(30000 - (platform::nowMs() - start));
    EXPECT_GT(saves, 20000);
    EXPECT_GE(leftValues.size(), 2u);  // flags were taken
    EXPECT_TRUE(refused.empty()) << refused.front();
}

TEST_F(SavesDuringPlay, StagesAndALevelChangeWriteOnlyRecordsTheRestoreAccepts) {
    // Five flags along the top row, the special one among them: the car takes
    // them all, the fuel bonus is counted, three stages and then level 2.
    const std::string kFiveFlags = "..F.F.S.F.F.........";
    writeLevel(1, rowZeroTrack(kFiveFlags));
    writeLevel(2, rowZeroTrack(kFiveFlags));
    game.ExtraCarStep = 1;
    screen->init_game();
    watchSaves([] {
        if (game.GameRunning != 0) game.HeroDirection = kRight;
    });
    ASSERT_TRUE(runUntil([] { return game.CurrentLevel == 2 && game.GameRunning != 0; }, 120000));
    advance(3000);
    EXPECT_GT(game.Score, 0);
    EXPECT_GE(leftValues.size(), 5u);
    EXPECT_TRUE(refused.empty()) << refused.front();
}

}  // namespace
}  // namespace vindrel::flowtest
