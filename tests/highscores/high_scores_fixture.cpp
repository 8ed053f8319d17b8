/*
 * Gives the high-score tests a scratch data folder and small helpers that build and read tables.
 * SetUp points DataFolder at a fresh temporary directory, clears the game state, restores the real
 * file operations, and routes the name box and every message box to lambdas that record each
 * request. The name box answers with answer and message boxes answer OK. TearDown undoes each of
 * these and deletes any loaded window, so tests never see one another's state. Tables are built by
 * packing entries with packHighScoreRecord, and record n is read back from the table file with
 * readHighScoreRecord.
 */
#include "high_scores_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/engine/game_state.h"
#include "game/frontend/data_folder.h"
#include "game/frontend/high_score_form.h"
#include "platform/files.h"

namespace vindrel::hstest {

// The name is copied over a field of spaces and cut at kHighScoreNameLength bytes, so "ACE"
// becomes "ACE" and twelve spaces, and a longer name loses its tail.
HighScoreEntry entry(const std::string& name, int32_t points, int16_t level, int16_t stage) {
    HighScoreEntry e;
    e.Player.fill(' ');
    std::copy_n(name.begin(), std::min<size_t>(name.size(), kHighScoreNameLength),
                e.Player.begin());
    e.Points = points;
    e.Level = level;
    e.Stage = stage;
    return e;
}

// The packed records are joined in order with nothing between them, so ten entries make one file
// of ten records (230 bytes in the tests).
std::vector<uint8_t> tableBytes(const std::vector<HighScoreEntry>& entries) {
    std::vector<uint8_t> out;
    for (const HighScoreEntry& e : entries) {
        const auto rec = packHighScoreRecord(e);
        out.insert(out.end(), rec.begin(), rec.end());
    }
    return out;
}

std::vector<HighScoreEntry> tableOf(const std::vector<int32_t>& points) {
    std::vector<HighScoreEntry> t;
    // Every entry is at level 2, stage 1 and is named after its points, so tests can find an entry
    // by the start of its name.
    for (int32_t p : points) t.push_back(entry("P" + std::to_string(p), p, 2, 1));
    return t;
}

std::string nameOf(const HighScoreEntry& e) {
    return std::string(e.Player.begin(), e.Player.end());
}

// Returning nullopt for a missing file lets tests tell "no file" apart from an empty file.
std::optional<std::vector<uint8_t>> fileBytes(const std::string& path) {
    if (!platform::fileExists(path)) return std::nullopt;
    return platform::readFile(path);
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // trunc makes shorter contents fully replace a longer file that was already there.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void HighScoreTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    folder = dir.path().toStdString();
    DataFolder = folder;
    game = GameState{};
    // An empty HighScoreFiles puts back the real file operations after a test that swapped them.
    setHighScoreFilesForTesting({});
    platform::setInputBoxHandler([this](const platform::MsgBoxRequest& r) {
        nameBoxes.push_back(r);
        return answer;
    });
    platform::setMsgBoxHandler([this](const platform::MsgBoxRequest& r) {
        messages.push_back(r);
        // Every message box is answered OK, so code that waits on the player carries on.
        return static_cast<int>(platform::vbOK);
    });
}

void HighScoreTest::TearDown() {
    // Deletes any window left loaded, so the next test starts without one.
    delete High_Score_Form::loaded();
    setHighScoreFilesForTesting({});
    platform::setOpenRefusedHookForTesting({});
    platform::setInputBoxHandler({});
    platform::setMsgBoxHandler({});
    DataFolder.clear();
    game = GameState{};
    // A test may have made the folder read-only.
    std::error_code ec;
    // Uses the error_code overload so that cleanup never throws, even if the folder is gone.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
}

std::string HighScoreTest::path(const char* name) const {
    return folder + "/" + name;
}

std::vector<std::string> HighScoreTest::folderNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void HighScoreTest::endGame(int32_t score, int16_t level, int16_t stage) {
    game.Score = score;
    game.CurrentLevel = level;
    game.CurrentStage = stage;
    CheckHighScore();
}

HighScoreEntry HighScoreTest::tableEntry(int n) const {
    return readHighScoreRecord(fileBytes(path("hspoints.dat")).value_or(std::vector<uint8_t>{}), n);
}

}  // namespace vindrel::hstest
