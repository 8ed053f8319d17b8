// The high-score table on any content: showing it and entering a score never
// fail, a table the game could not have written is put aside whole as
// "hspoints.bad" with one message, and the table left behind holds exactly
// the old entries with the new score sorted in (the tenth dropped). Only the
// first ten records of a longer file count: they alone are judged, entered
// into and kept as the backup.
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_qt.h"
#include "game/engine/game_state.h"
#include "game/frontend/data_folder.h"
#include "game/frontend/high_scores.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace {

int messages = 0;

std::vector<uint8_t> readOrEmpty(const std::string& path) {
    if (!platform::fileExists(path)) return {};
    return platform::readFile(path).value_or(std::vector<uint8_t>{});
}

// The table expected after entry `e` is entered into `old` (read as the game
// reads it): the eleven entries in order of points, most first, an entry
// staying below every entry before it with as many points (an old table out
// of order comes back in order), the last dropped.
std::vector<uint8_t> tableAfter(const std::vector<uint8_t>& old, const vindrel::HighScoreEntry& e) {
    using namespace vindrel;
    std::vector<HighScoreEntry> entries;
    for (int n = 1; n <= kHighScoreEntries; ++n) entries.push_back(readHighScoreRecord(old, n));
    entries.push_back(e);
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.Points > b.Points; });
    entries.resize(kHighScoreEntries);
    std::vector<uint8_t> bytes;
    for (const HighScoreEntry& x : entries) {
        const std::vector<uint8_t> rec = packHighScoreRecord(x);
        bytes.insert(bytes.end(), rec.begin(), rec.end());
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startQt(argc, argv);
    static QTemporaryDir dir;
    vindrel::DataFolder = dir.path().toStdString();
    platform::setMsgBoxHandler([](const platform::MsgBoxRequest&) {
        ++messages;
        return platform::vbOK;
    });
    platform::setInputBoxHandler([](const platform::MsgBoxRequest&) { return QString("Fuzz"); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vindrel;
    const std::vector<uint8_t> bytes(data, data + size);
    const std::vector<uint8_t> tenRecords(data, data + std::min(size, kHighScoreTableLength));
    const bool usable = highScoreTableUsable(tenRecords);
    const std::vector<uint8_t> none;
    for (const std::string& path : {damagedHighScorePath(), backupHighScorePath()})
        if (platform::fileExists(path)) FUZZ_CHECK(platform::deleteFile(path));

    // Shown: one message and the table put aside when it is damaged, none else.
    FUZZ_CHECK(platform::replaceFile(highScorePath(), bytes));
    messages = 0;
    ShowHighScores();
    FUZZ_CHECK(messages == (usable ? 0 : 1));
    FUZZ_CHECK(readOrEmpty(damagedHighScorePath()) == (usable ? none : bytes));
    if (usable) FUZZ_CHECK(readOrEmpty(highScorePath()) == bytes);

    // A score entered: a score from the input's size, at a level and stage
    // the game can end on.
    FUZZ_CHECK(platform::replaceFile(highScorePath(), bytes));
    if (platform::fileExists(damagedHighScorePath()))
        FUZZ_CHECK(platform::deleteFile(damagedHighScorePath()));
    game = GameState{};
    game.Score = static_cast<int32_t>(1 + size * 2654435761u % 1000000u);
    game.CurrentLevel = static_cast<int16_t>(1 + size % kLastLevel);
    game.CurrentStage = static_cast<int16_t>(1 + size % 3);
    messages = 0;
    CheckHighScore();
    FUZZ_CHECK(messages == (usable ? 0 : 1));
    const std::vector<uint8_t> old = usable ? tenRecords : none;
    const std::vector<uint8_t> table = readOrEmpty(highScorePath());
    FUZZ_CHECK(highScoreTableUsable(table));
    if (game.Score > readHighScoreRecord(old, kHighScoreEntries).Points) {
        HighScoreEntry e;
        e.Player = highScoreName(QStringLiteral("Fuzz"));
        e.Points = game.Score;
        e.Level = game.CurrentLevel;
        e.Stage = game.CurrentStage;
        FUZZ_CHECK(table == tableAfter(old, e));
        FUZZ_CHECK(readOrEmpty(backupHighScorePath()) == old);
    } else {
        FUZZ_CHECK(usable && table == bytes);
    }
    FUZZ_CHECK(readOrEmpty(damagedHighScorePath()) == (usable ? none : bytes));
    return 0;
}
