// What a save does with what it finds on the disk: a huge old file costs it
// nothing, and new files left by a killed save are removed by the next one.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>

#include "game/engine/saved_game.h"
#include "game/frontend/data_folder.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "support/peak_memory.h"

using namespace vindrel;

namespace {

class SaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DataFolder = dir.path().toStdString();
        g.Score = 1230;
        g.CurrentLevel = 4;
        g.CurrentStage = 2;
        g.CarsLeft = 3;
        g.ExtraCarStep = 1;
        g.FlagList[0] = {3, 4, kFlag, kOn};
        g.LastFlagIndex = 0;
        g.FlagsTaken = 1;
        platform::setMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
            boxes.push_back(r);
            return static_cast<int>(platform::vbYes);
        });
    }
    void TearDown() override {
        platform::setMsgBoxHandler({});
        DataFolder.clear();
    }
    std::string file(const char* name = "savegame.vd") const { return DataFolder + "/" + name; }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(DataFolder))
            n.push_back(e.path().filename().string());
        std::sort(n.begin(), n.end());
        return n;
    }

    QTemporaryDir dir;
    GameState g;
    ScreenVars vars;
    std::vector<platform::MsgBoxRequest> boxes;
};

}  // namespace

// A saved game of 3 GiB (sparse: a valid record, then nothing on the disk)
// is replaced by the record alone, without reading or copying the rest.
TEST_F(SaveFiles, AHugeOldFileIsReplacedByTheRecordAloneInSmallMemory) {
    ASSERT_TRUE(platform::replaceFile(file(), std::vector<uint8_t>(kSaveRecordLength, 0)));
    std::error_code ec;
    std::filesystem::resize_file(file(), 3ull << 30, ec);
    if (ec) GTEST_SKIP() << "no sparse file of 3 GiB here: " << ec.message();
    testsupport::PeakMemory peak;
    savedgame::SaveGame(g, vars);
    if (peak.available()) {
        EXPECT_LT(peak.growthMiB(), 16.0);
    }
    ASSERT_EQ(boxes.size(), 1u);  // the question only: the save worked
    EXPECT_EQ(platform::readFile(file()), packSaveRecord(vars.saveRecord));
    EXPECT_EQ(names(), std::vector<std::string>{"savegame.vd"});
}

TEST_F(SaveFiles, AnOldNewFileOfAKilledSaveGoesAtTheNextSave) {
    const auto old = platform::kStaleNewFileAge + std::chrono::minutes(1);
    for (const char* name : {"savegame.vd.Ab3xYz", "savegame.vd.N3wOne", "control.sav.Ab3xYz"}) {
        ASSERT_TRUE(platform::replaceFile(file(name), {1, 2, 3}));
        if (std::string(name) != "savegame.vd.N3wOne")
            std::filesystem::last_write_time(file(name),
                                             std::filesystem::file_time_type::clock::now() - old);
    }
    savedgame::SaveGame(g, vars);
    EXPECT_EQ(platform::readFile(file()), packSaveRecord(vars.saveRecord));
    // A young one may be another game's save in progress; another file's is
    // left for that file's next write.
    EXPECT_EQ(names(), (std::vector<std::string>{"control.sav.Ab3xYz", "savegame.vd",
                                                 "savegame.vd.N3wOne"}));
}
