// New files left in the data folder by an update that was killed before its
// rename: the next update removes the old ones of its own files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "high_scores_fixture.h"
#include "platform/files.h"

using namespace vindrel;
using namespace vindrel::hstest;

namespace {

void changedAgo(const std::string& path, std::chrono::seconds ago) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - ago);
}

}  // namespace

using HighScoreLeftOvers = HighScoreTest;

TEST_F(HighScoreLeftOvers, OldNewFilesOfTheTableAndItsBackupGoAtTheNextEntry) {
    const auto old = platform::kStaleNewFileAge + std::chrono::minutes(1);
    for (const char* name : {"hspoints.dat.Ab3xYz", "hspoints.bck.q1W2e3", "hspoints.dat.N3wOne"})
        writeBytes(path(name), std::vector<uint8_t>(230, 0xAA));
    changedAgo(path("hspoints.dat.Ab3xYz"), old);
    changedAgo(path("hspoints.bck.q1W2e3"), old);
    answer = QStringLiteral("a");
    endGame(10);
    // The young one may be another game's update in progress.
    EXPECT_EQ(folderNames(), (std::vector<std::string>{"hspoints.bck", "hspoints.dat",
                                                       "hspoints.dat.N3wOne", "hspoints.lck"}));
    EXPECT_EQ(fileBytes(path("hspoints.dat"))->size(), 230u);
}
