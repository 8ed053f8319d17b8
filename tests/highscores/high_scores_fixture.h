#pragma once
// A scratch data folder for the high-score table, the name box and message
// boxes answered and recorded, and small helpers to build and read tables.

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "game/frontend/high_scores.h"
#include "platform/msgbox.h"

namespace vindrel::hstest {

HighScoreEntry entry(const std::string& name, int32_t points, int16_t level = 1, int16_t stage = 1);
std::vector<uint8_t> tableBytes(const std::vector<HighScoreEntry>& entries);
// Ten entries with the points given, high to low, named "P<points>".
std::vector<HighScoreEntry> tableOf(const std::vector<int32_t>& points);
std::string nameOf(const HighScoreEntry& e);  // the 15 bytes

std::optional<std::vector<uint8_t>> fileBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

class HighScoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const char* name) const;  // a file in the data folder
    std::vector<std::string> folderNames() const;
    // Ends a game with this score at this level and stage.
    void endGame(int32_t score, int16_t level = 3, int16_t stage = 2);
    HighScoreEntry tableEntry(int n) const;  // record n of "\hspoints.dat"

    QTemporaryDir dir;
    std::string folder;
    QString answer;  // what the player types in the name box
    std::vector<platform::MsgBoxRequest> nameBoxes, messages;
};

}  // namespace vindrel::hstest
