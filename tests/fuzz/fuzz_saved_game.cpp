// The saved game on any record: a record is offered only when the game could
// have written it, and a restored game plays its stage out to the end without
// an overflow of the score, the extra-car step or the flag counters.
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "game/engine/saved_game.h"
#include "game/frontend/data_folder.h"
#include "platform/files.h"
#include "platform/msgbox.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static QTemporaryDir dir;
    vindrel::DataFolder = dir.path().toStdString();
    vindrel::fillLevelTable();
    platform::setMsgBoxHandler([](const platform::MsgBoxRequest&) { return platform::vbYes; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vindrel;
    const std::vector<uint8_t> bytes(data, data + size);
    const SaveRecord record = unpackSaveRecord(bytes);
    const bool usable = saveRecordUsable(record);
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

    // The stage as the loads set it up: the saved list, then every untaken
    // flag taken in turn and the fuel bonus counted, as the player car does.
    FUZZ_CHECK(g.LastFlagIndex >= 0 && g.LastFlagIndex < kMaxFlags);
    std::array<FlagEntry, kMaxFlags> list = vars.saveRecord.FlagList;
    int untaken = 0;
    for (int i = 0; i <= g.LastFlagIndex; ++i) untaken += list[i].Taken == 0 ? 1 : 0;
    FUZZ_CHECK(g.FlagsLeft >= 1 && g.FlagsLeft <= untaken);
    auto check = [&] {
        if (extraCarDue(g.Score, g.ExtraCarStep)) {
            ++g.CarsLeft;
            ++g.ExtraCarStep;
        }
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
