// The saved game: the record byte for byte, the save and restore questions
// answered by the test, and damaged files that must never be offered.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "game/engine/saved_game.h"
#include "game/frontend/data_folder.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "support/case_name.h"
#include "support/unreadable_file.h"

using namespace vindrel;

namespace {

// The fixture is written as commented hex so that a reader can check it.
std::vector<uint8_t> fixtureBytes() {
    std::ifstream in(VD_SOURCE_DIR "/tests/savegame/fixtures/level3_stage2.vd.hex");
    std::vector<uint8_t> bytes;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string hex;
        while (words >> hex) bytes.push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
    }
    return bytes;
}

// The state the fixture was saved from.
void fixtureState(GameState& g) {
    g.Score = 70000;
    g.CurrentLevel = 3;
    g.CurrentStage = 2;
    g.CarsLeft = 4;
    g.ExtraCarStep = 3;
    g.FlagList[0] = {2, 1, kFlag, kOn};
    g.FlagList[1] = {17, 3, kSpecialFlag, kOn};
    g.FlagList[2] = {5, 22, kFlag, kOff};
    g.FlagList[3] = {19, 0, kFlag, kOff};
    g.FlagList[4] = {1, 1, 1, 1};  // not the stage's: never saved
    g.LastFlagIndex = 3;
    g.FlagsLeft = 2;
    g.FlagsTaken = 2;
    g.DoubleScore = kOn;
}

// What a new game has set before it offers the saved game.
void newGameState(GameState& g) {
    g = GameState{};
    g.CurrentLevel = 1;
    g.CurrentStage = 1;
    g.CarsLeft = 5;
    g.ExtraCarStep = 1;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void set16(std::vector<uint8_t>& b, size_t at, int16_t v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}

void set32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

class SavedGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DataFolder = dir.path().toStdString();
        // No level files unless a test writes them: a record's flags are then
        // not checked against its track.
        ASSERT_TRUE(programFolder.isValid());
        platform::setAppPathForTesting(programFolder.path().toStdString());
        g = std::make_unique<GameState>();
        newGameState(*g);
        platform::setMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
            boxes.push_back(r);
            if (answers.empty()) return static_cast<int>(platform::vbOK);
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void TearDown() override {
        platform::setMsgBoxHandler({});
        platform::setAppPathForTesting({});
        DataFolder.clear();
    }
    std::string file() const { return DataFolder + "/savegame.vd"; }

    QTemporaryDir dir;
    QTemporaryDir programFolder;
    std::unique_ptr<GameState> g;
    ScreenVars vars;
    std::deque<int> answers;
    std::vector<platform::MsgBoxRequest> boxes;
};

}  // namespace

TEST(SaveRecordLayout, PacksAndReadsTheFixtureByteForByte) {
    const auto fixture = fixtureBytes();
    ASSERT_EQ(fixture.size(), 110u);

    SaveRecord r;
    r.Score = 70000;
    r.Level = 3;
    r.Stage = 2;
    r.Cars = 4;
    r.ExtraCarStep = 3;
    r.FlagList[0] = {2, 1, kFlag, kOn};
    r.FlagList[1] = {17, 3, kSpecialFlag, kOn};
    r.FlagList[2] = {5, 22, kFlag, kOff};
    r.FlagList[3] = {19, 0, kFlag, kOff};
    r.FlagList[4] = {9, 9, kFlag, kOn};
    r.LastFlagIndex = 3;
    r.FlagsLeft = 2;
    r.FlagsTaken = 2;
    r.DoubleScore = kOn;
    EXPECT_EQ(packSaveRecord(r), fixture);

    const SaveRecord back = unpackSaveRecord(fixture);
    EXPECT_EQ(packSaveRecord(back), fixture);
    EXPECT_EQ(back.Score, 70000);
    EXPECT_EQ(back.FlagList[1].CellX, 17);
    EXPECT_EQ(back.FlagList[1].Taken, kOn);
    EXPECT_EQ(back.FlagList[4].CellY, 9);
    EXPECT_EQ(back.DoubleScore, kOn);
}

TEST_F(SavedGame, YesWritesTheStageAndKeepsLaterEntriesOfTheRecord) {
    fixtureState(*g);
    vars.saveRecord.FlagList[4] = {9, 9, kFlag, kOn};     // from an earlier save
    writeBytes(file(), std::vector<uint8_t>(110, 0xAB));  // an earlier saved game is replaced
    answers = {platform::vbYes};

    savedgame::SaveGame(*g, vars);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("Do You Want to Save Current Game?"));
    EXPECT_EQ(boxes[0].style, platform::vbYesNo);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Save Game"));
    EXPECT_EQ(platform::readFile(file()), fixtureBytes());
    EXPECT_EQ(vars.saveRecord.Level, 3);
}

// A link named savegame.vd is replaced by the saved game, never written
// through: the file it pointed at keeps every byte.
TEST_F(SavedGame, ASaveReplacesALinkAndLeavesItsTargetAlone) {
    fixtureState(*g);
    vars.saveRecord.FlagList[4] = {9, 9, kFlag, kOn};
    const std::string target = DataFolder + "/precious.txt";
    const std::vector<uint8_t> precious(300, 'p');
    writeBytes(target, precious);
    std::filesystem::create_symlink(target, file());
    answers = {platform::vbYes};

    savedgame::SaveGame(*g, vars);

    EXPECT_FALSE(std::filesystem::is_symlink(file()));
    EXPECT_EQ(platform::readFile(file()), fixtureBytes());
    EXPECT_EQ(platform::readFile(target), precious);
}

TEST_F(SavedGame, NoWritesNothing) {
    fixtureState(*g);
    answers = {platform::vbNo};
    savedgame::SaveGame(*g, vars);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(platform::fileExists(file()));
    EXPECT_EQ(vars.saveRecord.Level, 0);
}

TEST_F(SavedGame, StageWithoutFlagsSavesNoEntries) {
    fixtureState(*g);
    g->LastFlagIndex = -1;
    answers = {platform::vbYes};
    savedgame::SaveGame(*g, vars);
    const auto bytes = platform::readFile(file());
    ASSERT_TRUE(bytes);
    const SaveRecord r = unpackSaveRecord(*bytes);
    EXPECT_EQ(r.LastFlagIndex, -1);
    EXPECT_EQ(r.FlagList[0].CellX, 0);
}

TEST_F(SavedGame, NoFileAsksNothing) {
    savedgame::RestoreGame(*g, vars);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(g->CurrentLevel, 1);
    EXPECT_EQ(g->CarsLeft, 5);
    EXPECT_EQ(vars.Restored, kOff);
}

TEST_F(SavedGame, RestoreYesSetsTheNineValuesAndKeepsTheFile) {
    writeBytes(file(), fixtureBytes());
    g->FlagList[0] = {7, 7, kFlag, kOff};  // the level reader's list is not touched
    answers = {platform::vbYes};

    savedgame::RestoreGame(*g, vars);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt,
              QStringLiteral("Do You Want to Restore Game?\rLevel: 3 Stage: 2 Score: 70000"));
    EXPECT_EQ(platform::displayText(boxes[0].prompt),
              QStringLiteral("Do You Want to Restore Game?\nLevel: 3 Stage: 2 Score: 70000"));
    EXPECT_EQ(boxes[0].style, platform::vbYesNo);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Restore Game"));
    EXPECT_EQ(g->Score, 70000);
    EXPECT_EQ(g->CurrentLevel, 3);
    EXPECT_EQ(g->CurrentStage, 2);
    EXPECT_EQ(g->CarsLeft, 4);
    EXPECT_EQ(g->ExtraCarStep, 3);
    EXPECT_EQ(g->LastFlagIndex, 3);
    EXPECT_EQ(g->FlagsLeft, 2);
    EXPECT_EQ(g->FlagsTaken, 2);
    EXPECT_EQ(g->DoubleScore, kOn);
    EXPECT_EQ(vars.Restored, kOn);
    EXPECT_EQ(g->FlagList[0].CellX, 7);
    EXPECT_EQ(packSaveRecord(vars.saveRecord), fixtureBytes());
    EXPECT_EQ(platform::readFile(file()), fixtureBytes());

    // The same game is offered again at the next new game.
    newGameState(*g);
    vars.Restored = kOff;
    answers = {platform::vbYes};
    savedgame::RestoreGame(*g, vars);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(g->CurrentLevel, 3);
}

TEST_F(SavedGame, RestoreNoDeletesTheFileButTheRecordWasRead) {
    writeBytes(file(), fixtureBytes());
    answers = {platform::vbNo};
    savedgame::RestoreGame(*g, vars);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(platform::fileExists(file()));
    EXPECT_EQ(g->CurrentLevel, 1);
    EXPECT_EQ(g->Score, 0);
    EXPECT_EQ(vars.Restored, kOff);
    EXPECT_EQ(vars.saveRecord.Level, 3);

    savedgame::RestoreGame(*g, vars);
    EXPECT_EQ(boxes.size(), 1u);  // the next new game asks nothing
}

struct FinishedStageCase {
    int16_t level, stage;
    int16_t nextLevel, nextStage;
};

class FinishedStage : public SavedGame, public ::testing::WithParamInterface<FinishedStageCase> {};

// Saved while the fuel bonus of a finished stage was counted: no flag left.
TEST_P(FinishedStage, RestoredGameGoesOnWhereTheStageEndLeads) {
    const FinishedStageCase c = GetParam();
    fillLevelTable();
    fixtureState(*g);
    g->CurrentLevel = c.level;
    g->CurrentStage = c.stage;
    g->FlagsLeft = 0;
    g->DoubleScore = kOn;
    answers = {platform::vbYes, platform::vbYes};
    savedgame::SaveGame(*g, vars);
    ScreenVars fresh;
    newGameState(*g);
    savedgame::RestoreGame(*g, fresh);
    EXPECT_EQ(g->CurrentLevel, c.nextLevel);
    EXPECT_EQ(g->CurrentStage, c.nextStage);
    EXPECT_EQ(g->Score, 70000);
    EXPECT_EQ(g->FlagsTaken, 0);
    EXPECT_EQ(g->DoubleScore, 0);
    EXPECT_EQ(fresh.Restored, 0);  // the level reader's own flags, not the saved ones
}

INSTANTIATE_TEST_SUITE_P(
    Stages, FinishedStage,
    ::testing::Values(FinishedStageCase{3, 1, 3, 2}, FinishedStageCase{3, 3, 4, 1},
                      FinishedStageCase{6, 1, 7, 1}, FinishedStageCase{25, 3, 25, 3}),
    [](const auto& i) { return vdtest::caseName("level", i.param.level, "stage", i.param.stage); });

TEST_F(SavedGame, SaveThenRestoreCarriesTheGameOver) {
    fixtureState(*g);
    answers = {platform::vbYes, platform::vbYes};
    savedgame::SaveGame(*g, vars);
    ScreenVars fresh;
    newGameState(*g);
    savedgame::RestoreGame(*g, fresh);
    EXPECT_EQ(g->Score, 70000);
    EXPECT_EQ(g->CurrentStage, 2);
    EXPECT_EQ(fresh.saveRecord.FlagList[1].CellType, kSpecialFlag);
    EXPECT_EQ(fresh.Restored, kOn);
}

TEST_F(SavedGame, PlayingScreenProceduresUseTheEngineState) {
    Main_Screen screen;
    GameState saved = game;
    newGameState(game);
    fixtureState(game);
    answers = {platform::vbYes};
    screen.SaveGame();
    EXPECT_EQ(platform::readFile(file()), std::optional(packSaveRecord(screen.vars.saveRecord)));
    newGameState(game);
    answers = {platform::vbYes};
    screen.RestoreGame();
    EXPECT_EQ(game.CurrentLevel, 3);
    EXPECT_EQ(screen.vars.Restored, kOn);
    game = saved;
}

// --- damaged files ---------------------------------------------------------

struct DamageCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
};

std::ostream& operator<<(std::ostream& os, const DamageCase& c) {
    return os << c.name;
}

class DamagedSave : public SavedGame, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSave, IsNotOfferedAndIsPutAside) {
    auto bytes = fixtureBytes();
    GetParam().damage(bytes);
    writeBytes(file(), bytes);
    answers = {platform::vbYes, platform::vbYes};

    savedgame::RestoreGame(*g, vars);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("The saved game is damaged and cannot be restored.\r"
                                              "A new game starts at level 1."));
    EXPECT_EQ(boxes[0].style, platform::vbOKOnly | platform::vbExclamation);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Restore Game"));
    EXPECT_EQ(g->CurrentLevel, 1);
    EXPECT_EQ(g->CurrentStage, 1);
    EXPECT_EQ(g->CarsLeft, 5);
    EXPECT_EQ(g->Score, 0);
    EXPECT_EQ(g->LastFlagIndex, 0);
    EXPECT_EQ(vars.Restored, kOff);
    EXPECT_EQ(vars.saveRecord.Level, 0);  // nothing of it is taken
    EXPECT_FALSE(platform::fileExists(file()));
    EXPECT_EQ(platform::readFile(DataFolder + "/savegame.bad"), bytes);

    savedgame::RestoreGame(*g, vars);
    EXPECT_EQ(boxes.size(), 1u);  // not met again
}

INSTANTIATE_TEST_SUITE_P(
    SavedGame, DamagedSave,
    ::testing::Values(DamageCase{"Empty", [](auto& b) { b.clear(); }},
                      DamageCase{"ShortByOneByte", [](auto& b) { b.pop_back(); }},
                      DamageCase{"Level0", [](auto& b) { set16(b, 4, 0); }},
                      DamageCase{"Level26", [](auto& b) { set16(b, 4, 26); }},
                      DamageCase{"Stage0", [](auto& b) { set16(b, 6, 0); }},
                      DamageCase{"Stage4", [](auto& b) { set16(b, 6, 4); }},
                      DamageCase{"CarsNegative", [](auto& b) { set16(b, 8, -1); }},
                      // At step 3: 5 cars at the start, two extra cars, and
                      // the cheat code's 9 at most before them.
                      DamageCase{"CarsOnePastWhatTheStepAllows", [](auto& b) { set16(b, 8, 12); }},
                      DamageCase{"Cars32767", [](auto& b) { set16(b, 8, 32767); }},
                      // Saved during the last car's explosion: a lost game,
                      // which restored would never end by crashes.
                      DamageCase{"NoCars", [](auto& b) { set16(b, 8, 0); }},
                      DamageCase{"ScoreNegative", [](auto& b) { set32(b, 0, -700); }},
                      DamageCase{"LastFlagIndexMinus2", [](auto& b) { set16(b, 102, -2); }},
                      DamageCase{"LastFlagIndex11", [](auto& b) { set16(b, 102, 11); }},
                      DamageCase{"LastFlagIndexHuge", [](auto& b) { set16(b, 102, 32767); }},
                      // Twelve entries whose twelfth, read past the list, would
                      // pass as a flag: the fields after the list are
                      // LastFlagIndex 11, FlagsLeft 8, FlagsTaken 4 and
                      // DoubleScore 0, that is a flag at (11, 8), untaken.
                      DamageCase{"LastFlagIndex11WithFieldsThatPassAsAFlag",
                                 [](auto& b) {
                                     for (int k = 4; k <= 10; ++k) {
                                         set16(b, 14 + 8 * k, static_cast<int16_t>(k));
                                         set16(b, 16 + 8 * k, 12);
                                         set16(b, 18 + 8 * k, kFlag);
                                         set16(b, 20 + 8 * k, k < 6 ? kOn : kOff);
                                     }
                                     set16(b, 102, 11);
                                     set16(b, 104, 8);
                                     set16(b, 106, 4);
                                     set16(b, 108, 0);
                                 }},
                      DamageCase{"FlagsLeftNegative", [](auto& b) { set16(b, 104, -1); }},
                      DamageCase{"FlagsLeft12", [](auto& b) { set16(b, 104, 12); }},
                      DamageCase{"FlagsTakenNegative", [](auto& b) { set16(b, 106, -1); }},
                      DamageCase{"FlagsTaken12", [](auto& b) { set16(b, 106, 12); }},
                      // A stage without flags could never end.
                      DamageCase{"NoFlags",
                                 [](auto& b) {
                                     set16(b, 102, -1);
                                     set16(b, 104, 0);
                                     set16(b, 106, 0);
                                 }},
                      // The score and the extra-car step go together: the
                      // next car is always still to come and the last one
                      // was reached.
                      DamageCase{"ScoreNear2To31WithTheLargestStep",
                                 [](auto& b) {
                                     set32(b, 0, 2147483000);
                                     set32(b, 10, 2147483647);
                                 }},
                      DamageCase{"ScoreAtTheNextExtraCar", [](auto& b) { set32(b, 0, 90000); }},
                      DamageCase{"ScoreBelowTheLastExtraCar", [](auto& b) { set32(b, 0, 59999); }},
                      DamageCase{"ExtraCarStep0", [](auto& b) { set32(b, 10, 0); }},
                      DamageCase{"FlagFarOffTheTrack",
                                 [](auto& b) {
                                     set16(b, 30, 300);
                                     set16(b, 32, -7);
                                 }},
                      DamageCase{"FlagInColumn20", [](auto& b) { set16(b, 30, 20); }},
                      DamageCase{"FlagInRow24", [](auto& b) { set16(b, 32, 24); }},
                      DamageCase{"FlagInColumnMinus1", [](auto& b) { set16(b, 30, -1); }},
                      DamageCase{"FlagOfARoadCell", [](auto& b) { set16(b, 34, 1); }},
                      DamageCase{"FlagTakenNeitherOnNorOff", [](auto& b) { set16(b, 36, 1); }},
                      // Two flags are untaken: with four left the stage never ends.
                      DamageCase{"FlagsLeftTwoPastTheUntakenFlags",
                                 [](auto& b) { set16(b, 104, 4); }},
                      DamageCase{"FlagsTakenPastTheTakenFlags", [](auto& b) { set16(b, 106, 3); }},
                      DamageCase{"DoubleScoreNeitherOnNorOff", [](auto& b) { set16(b, 108, 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

class UsableSave : public SavedGame, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(UsableSave, EdgesOfTheRangesAreOffered) {
    auto bytes = fixtureBytes();
    GetParam().damage(bytes);
    writeBytes(file(), bytes);
    answers = {platform::vbYes};
    savedgame::RestoreGame(*g, vars);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].prompt.startsWith(QStringLiteral("Do You Want to Restore Game?\r")));
    EXPECT_EQ(vars.Restored, kOn);
    EXPECT_TRUE(platform::fileExists(file()));
}

INSTANTIATE_TEST_SUITE_P(
    SavedGame, UsableSave,
    ::testing::Values(
        DamageCase{"Level1", [](auto& b) { set16(b, 4, 1); }},
        DamageCase{"Level25", [](auto& b) { set16(b, 4, 25); }},
        DamageCase{"Stage1", [](auto& b) { set16(b, 6, 1); }},
        DamageCase{"Stage3", [](auto& b) { set16(b, 6, 3); }},
        DamageCase{"OneCarNoScore",
                   [](auto& b) {
                       set16(b, 8, 1);
                       set32(b, 0, 0);
                       set32(b, 10, 1);
                   }},
        DamageCase{"OneFlag",
                   [](auto& b) {
                       set16(b, 20, 0);  // untaken
                       set16(b, 102, 0);
                       set16(b, 104, 1);
                       set16(b, 106, 0);
                   }},
        DamageCase{"ElevenFlags",
                   [](auto& b) {
                       // entries 4 to 10 untaken flags
                       for (int k = 4; k <= 10; ++k) {
                           set16(b, 14 + 8 * k, k);
                           set16(b, 16 + 8 * k, 12);
                           set16(b, 18 + 8 * k, 4);
                           set16(b, 20 + 8 * k, 0);
                       }
                       set16(b, 102, 10);
                       set16(b, 104, 9);
                   }},
        DamageCase{"CarsAtTheMostTheStepAllows", [](auto& b) { set16(b, 8, 11); }},
        // 71582 extra cars: the count stopped at its largest value.
        DamageCase{"MostCarsAtTheHighestStep",
                   [](auto& b) {
                       set32(b, 0, 2147483647);
                       set32(b, 10, 71583);
                       set16(b, 8, 32767);
                   }},
        DamageCase{"ScoreAtTheLastExtraCar", [](auto& b) { set32(b, 0, 60000); }},
        DamageCase{"ScoreJustBelowTheNextExtraCar", [](auto& b) { set32(b, 0, 89999); }},
        DamageCase{"HighestScore",
                   [](auto& b) {
                       set32(b, 0, 2147483647);
                       set32(b, 10, 71583);
                   }},
        DamageCase{"FlagInTheLastCell",
                   [](auto& b) {
                       set16(b, 30, 19);
                       set16(b, 32, 23);
                   }},
        DamageCase{"FlagInTheFirstCell",
                   [](auto& b) {
                       set16(b, 30, 0);
                       set16(b, 32, 0);
                   }},
        // Saved while a flag was being taken.
        DamageCase{"FlagsLeftOnePastTheUntakenFlags", [](auto& b) { set16(b, 104, 3); }},
        DamageCase{"LongerFile", [](auto& b) { b.resize(250, 0x5A); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the flags against the level's track -----------------------------------

struct Cell {
    int column, row;
    int16_t type;
};

// A level file: road but for the cells given.
std::vector<uint8_t> trackBytes(const std::vector<Cell>& cells) {
    platform::RecordWriter w;
    for (int r = 0; r < kTrackRows; ++r)
        for (int c = 0; c < kTrackColumns; ++c) {
            int16_t type = kRoad;
            for (const Cell& cell : cells)
                if (cell.column == c && cell.row == r) type = cell.type;
            w.i16(static_cast<int16_t>(c % 7));
            w.i16(static_cast<int16_t>(r % 9));
            w.i16(type);
        }
    return w.bytes();
}

class SavedFlags : public SavedGame, public ::testing::WithParamInterface<DamageCase> {
protected:
    void SetUp() override {
        SavedGame::SetUp();
        fillLevelTable();
        // Level 3 holds the fixture's four flags, (19,0), (2,1), (17,3) the
        // special one and (5,22); (15,0) is a wall. Level 4 has other flags,
        // level 5 no file.
        writeBytes(programFolder.filePath(QStringLiteral("what_a_1.dat")).toStdString(),
                   trackBytes({{19, 0, kFlag},
                               {2, 1, kFlag},
                               {17, 3, kSpecialFlag},
                               {5, 22, kFlag},
                               {15, 0, kWall}}));
        writeBytes(
            programFolder.filePath(QStringLiteral("target_1.dat")).toStdString(),
            trackBytes({{19, 0, kFlag}, {2, 2, kFlag}, {17, 3, kSpecialFlag}, {5, 22, kFlag}}));
    }
    void restore(const DamageCase& c) {
        auto bytes = fixtureBytes();
        c.damage(bytes);
        writeBytes(file(), bytes);
        answers = {platform::vbYes};
        savedgame::RestoreGame(*g, vars);
        ASSERT_EQ(boxes.size(), 1u);
    }
};

using SavedFlagsOffered = SavedFlags;

// The list the level reader made from the track, in any order, with the
// taken marks of the record.
TEST_P(SavedFlagsOffered, WhenTheyAreTheTracksOwnFlags) {
    restore(GetParam());
    EXPECT_TRUE(boxes[0].prompt.startsWith(QStringLiteral("Do You Want to Restore Game?\r")));
    EXPECT_EQ(vars.Restored, kOn);
}

INSTANTIATE_TEST_SUITE_P(
    SavedGame, SavedFlagsOffered,
    ::testing::Values(DamageCase{"AsSaved", [](auto&) {}},
                      DamageCase{"InTheReadersOrder",
                                 [](auto& b) {
                                     // entry 3, (19,0), first; the others move down
                                     std::vector<uint8_t> e3(b.begin() + 38, b.begin() + 46);
                                     std::copy_backward(b.begin() + 14, b.begin() + 38,
                                                        b.begin() + 46);
                                     std::copy(e3.begin(), e3.end(), b.begin() + 14);
                                 }},
                      // A level file that cannot be read is the load's to report.
                      DamageCase{"OfALevelWhoseFileIsMissing", [](auto& b) { set16(b, 4, 5); }}),
    [](const auto& info) { return std::string(info.param.name); });

using SavedFlagsRefused = SavedFlags;

TEST_P(SavedFlagsRefused, WhenTheyAreNotTheTracksFlags) {
    restore(GetParam());
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("The saved game is damaged and cannot be restored.\r"
                                              "A new game starts at level 1."));
    EXPECT_EQ(vars.Restored, kOff);
    EXPECT_EQ(g->CurrentLevel, 1);
    EXPECT_FALSE(platform::fileExists(file()));
    EXPECT_TRUE(platform::fileExists(DataFolder + "/savegame.bad"));
}

INSTANTIATE_TEST_SUITE_P(
    SavedGame, SavedFlagsRefused,
    ::testing::Values(
        // Never taken, and the track's own flag there no longer counts.
        DamageCase{"AFlagMovedOntoAWall",
                   [](auto& b) {
                       set16(b, 38, 15);
                       set16(b, 40, 0);
                   }},
        DamageCase{"AFlagMovedOntoARoadCell",
                   [](auto& b) {
                       set16(b, 38, 14);
                       set16(b, 40, 0);
                   }},
        DamageCase{"TheSpecialFlagAsAPlainOne", [](auto& b) { set16(b, 26, kFlag); }},
        // Two untaken entries on the flag at (5,22): one of them is never taken.
        DamageCase{"TwoEntriesOnOneFlag",
                   [](auto& b) {
                       set16(b, 38, 5);
                       set16(b, 40, 22);
                   }},
        // The flag at (19,0) is left out.
        DamageCase{"AFlagOfTheTrackMissing",
                   [](auto& b) {
                       set16(b, 102, 2);
                       set16(b, 104, 1);
                   }},
        // Level 3's record on another level's track.
        DamageCase{"OnAnotherLevelsTrack", [](auto& b) { set16(b, 4, 4); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Saved while a flag was being taken: the flag is marked taken but not yet
// counted. The stage goes on counting the flags the list shows untaken, so it
// ends with its last flag.
TEST_F(SavedGame, AFlagTakenButNotYetCountedCountsAsDone) {
    auto bytes = fixtureBytes();
    set16(bytes, 104, 3);  // two flags untaken
    writeBytes(file(), bytes);
    answers = {platform::vbYes};
    savedgame::RestoreGame(*g, vars);
    ASSERT_EQ(vars.Restored, kOn);
    EXPECT_EQ(g->FlagsLeft, 2);
    EXPECT_EQ(vars.saveRecord.FlagsLeft, 2);
}

// The points of play never wrap round: at the top the score stays there and
// no further car comes, however the score and step were reached.
TEST(Scoring, TheScoreStopsAtTheLargestValueAndTheExtraCarCheckNeverOverflows) {
    EXPECT_EQ(addedPoints(100, 200), 300);
    EXPECT_EQ(addedPoints(2147483647 - 200, 200), 2147483647);
    EXPECT_EQ(addedPoints(2147483647 - 199, 200), 2147483647);
    EXPECT_EQ(addedPoints(2147483000, 2200), 2147483647);
    EXPECT_TRUE(extraCarDue(30000, 1));
    EXPECT_FALSE(extraCarDue(29999, 1));
    EXPECT_TRUE(extraCarDue(2147483647, 71582));   // 2147460000 points
    EXPECT_FALSE(extraCarDue(2147483647, 71583));  // would be past the largest score
    EXPECT_FALSE(extraCarDue(2147483647, 2147483647));
}

TEST_F(SavedGame, DamagedFileIsDeletedWhenItCannotBePutAside) {
    auto bytes = fixtureBytes();
    set16(bytes, 4, 99);
    writeBytes(file(), bytes);
    ASSERT_TRUE(platform::makeFolder(DataFolder + "/savegame.bad/x"));  // in the way
    savedgame::RestoreGame(*g, vars);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(platform::fileExists(file()));
    savedgame::RestoreGame(*g, vars);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SavedGame, UnwritableDataFolderTellsThePlayerAndTheGameGoesOn) {
    // A data folder that could not be made: the write fails, the player is
    // told, and nothing is left behind that a new game would offer.
    writeBytes(DataFolder + "/plainfile", {1});
    DataFolder += "/plainfile/vindrel";
    fixtureState(*g);
    answers = {platform::vbYes};
    savedgame::SaveGame(*g, vars);
    EXPECT_FALSE(platform::fileExists(file()));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, QStringLiteral("Save Game"));
    EXPECT_TRUE(boxes[1].prompt.startsWith(QStringLiteral("The game could not be saved")));
    EXPECT_EQ(boxes[1].style, platform::vbOKOnly | platform::vbExclamation);
    savedgame::RestoreGame(*g, vars);
    EXPECT_EQ(boxes.size(), 2u);
}

// A saved game the player may not read is not damaged: it stays where it is,
// under its name, and is offered once it can be read again.
TEST_F(SavedGame, AnUnreadableSaveIsNamedAndLeftInPlace) {
    const auto bytes = fixtureBytes();
    writeBytes(file(), bytes);
    answers = {platform::vbYes, platform::vbYes};
    {
        testsupport::UnreadableFile locked(file());
        savedgame::RestoreGame(*g, vars);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].prompt, QStringLiteral("The saved game %1 cannot be read.\r"
                                                  "A new game starts at level 1.")
                                       .arg(QString::fromStdString(file())));
        EXPECT_EQ(boxes[0].style, platform::vbOKOnly | platform::vbExclamation);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Restore Game"));
        EXPECT_EQ(g->CurrentLevel, 1);
        EXPECT_EQ(g->Score, 0);
        EXPECT_EQ(vars.Restored, kOff);
        EXPECT_TRUE(platform::fileExists(file()));
        EXPECT_FALSE(std::filesystem::exists(DataFolder + "/savegame.bad"));
    }
    EXPECT_EQ(platform::readFile(file()), bytes);
    answers = {platform::vbYes};
    savedgame::RestoreGame(*g, vars);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, QStringLiteral("Restore Game"));
    EXPECT_TRUE(boxes[1].prompt.startsWith(QStringLiteral("Do You Want to Restore Game?")));
    EXPECT_EQ(g->CurrentLevel, 3);
}
