// The saved game on any record: a record is offered only when the game could
// have written it (on level 3, whose track is known here, only with that
// track's own flags), and a restored game plays its stage out to the end
// without an overflow of the score, the cars, the extra-car step or the flag
// counters.
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "game/engine/level_file.h"
#include "game/engine/saved_game.h"
#include "game/frontend/data_folder.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace {

// Level 3's track: road, a wall at (15,0), and the flags of the corpus's
// level-3 records: (19,0), (2,1), the special flag (17,3) and (5,22).
vindrel::Grid<vindrel::TileCell> level3;

std::vector<uint8_t> level3File() {
    using namespace vindrel;
    platform::RecordWriter w;
    for (int r = 0; r < kTrackRows; ++r)
        for (int c = 0; c < kTrackColumns; ++c) {
            int16_t type = kRoad;
            if ((c == 19 && r == 0) || (c == 2 && r == 1) || (c == 5 && r == 22)) type = kFlag;
            if (c == 17 && r == 3) type = kSpecialFlag;
            if (c == 15 && r == 0) type = kWall;
            w.i16(0);
            w.i16(0);
            w.i16(type);
        }
    return w.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir dir;
    static QTemporaryDir program;
    vindrel::DataFolder = dir.path().toStdString();
    vindrel::fillLevelTable();
    // Level 3 alone has a file; the other records are not checked against a track.
    platform::setAppPathForTesting(program.path().toStdString());
    const std::vector<uint8_t> track = level3File();
    if (!platform::replaceFile(vindrel::levelFilePath(3), track)) return 1;
    level3 = vindrel::decodeTrack(track);
    platform::setMsgBoxHandler([](const platform::MsgBoxRequest&) { return platform::vbYes; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vindrel;
    const std::vector<uint8_t> bytes(data, data + size);
    const SaveRecord record = unpackSaveRecord(bytes);
    const bool usable =
        saveRecordUsable(record) && (record.Level != 3 || savedFlagsFitTrack(record, level3));
    if (usable && size >= kSaveRecordLength)
        FUZZ_CHECK(packSaveRecord(record) ==
                   std::vector<uint8_t>(bytes.begin(), bytes.begin() + kSaveRecordLength));

    FUZZ_CHECK(platform::replaceFile(saveGamePath(), bytes));
    GameState g;
    g.CurrentLevel = 1;
    g.CurrentStage = 1;
    g.CarsLeft = 5;
    g.ExtraCarStep = 1;
    ScreenVars vars;
    savedgame::RestoreGame(g, vars);
    // A record offered stays; a damaged one is put aside.
    FUZZ_CHECK(platform::fileExists(saveGamePath()) == (usable && size >= kSaveRecordLength));
    FUZZ_CHECK(g.CurrentLevel >= 1 && g.CurrentLevel <= kLastLevel);
    FUZZ_CHECK(g.CurrentStage >= 1 && g.CurrentStage <= 3);
    if (vars.Restored == 0) return 0;
    FUZZ_CHECK(g.CarsLeft >= 1 && g.CarsLeft <= mostCars(g.ExtraCarStep));
    // Each flag of a level-3 record stands on a flag cell of its kind.
    if (vars.saveRecord.Level == 3)
        for (int i = 0; i <= vars.saveRecord.LastFlagIndex; ++i) {
            const FlagEntry& f = vars.saveRecord.FlagList[i];
            FUZZ_CHECK(level3[f.CellX][f.CellY].CellType == f.CellType);
        }

    // The stage as the loads set it up: the saved list, then every untaken
    // flag taken in turn and the fuel bonus counted, as the player car does.
    FUZZ_CHECK(g.LastFlagIndex >= 0 && g.LastFlagIndex < kMaxFlags);
    std::array<FlagEntry, kMaxFlags> list = vars.saveRecord.FlagList;
    int untaken = 0;
    for (int i = 0; i <= g.LastFlagIndex; ++i) untaken += list[i].Taken == 0 ? 1 : 0;
    FUZZ_CHECK(g.FlagsLeft >= 1 && g.FlagsLeft <= untaken);
    auto check = [&] {
        if (extraCarDue(g.Score, g.ExtraCarStep)) {
            g.CarsLeft = addedCar(g.CarsLeft);
            ++g.ExtraCarStep;
        }
        FUZZ_CHECK(g.CarsLeft >= 1);
        FUZZ_CHECK(!extraCarDue(g.Score, g.ExtraCarStep));
    };
    for (int i = 0; i <= g.LastFlagIndex && g.FlagsLeft > 0; ++i) {
        if (list[i].Taken != 0) continue;
        list[i].Taken = kOn;
        if (list[i].CellType == kSpecialFlag) g.DoubleScore = kOn;
        ++g.FlagsTaken;
        --g.FlagsLeft;
        g.Score = addedPoints(g.Score, g.FlagsTaken * (g.DoubleScore != 0 ? 200 : 100));
        check();
    }
    FUZZ_CHECK(g.FlagsLeft == 0);  // the stage ends
    for (int n = 109; n >= 22; --n) {
        g.Score = addedPoints(g.Score, 29);
        check();
    }
    FUZZ_CHECK(g.Score >= 0);
    return 0;
}
