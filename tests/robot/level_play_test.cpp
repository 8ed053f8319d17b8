// The robot plays every stage of every shipped level on its own (that
// stage's enemy interval, the fuel running out as in play, five cars) and
// must win each one without the cars guarding a flag. Each level writes its
// rows of the report table; the table of all levels so far goes to
// robot_report.txt in the build folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "curve.h"
#include "flow_fixture.h"
#include "frame_check.h"
#include "platform/files.h"
#include "robot.h"

namespace vindrel::flowtest {
namespace {

const QString kReportDir = QStringLiteral(VD_BINARY_DIR "/tests/robot/report");
const QString kReport = QStringLiteral(VD_BINARY_DIR "/robot_report.txt");

// The rows of every level played so far, in level order, under one header.
void writeReport(int level, const std::vector<robot::StageResult>& rows) {
    QDir().mkpath(kReportDir);
    std::string mine;
    for (const auto& r : rows) mine += robot::reportLine(r) + "\n";
    const QString name =
        QStringLiteral("%1/level_%2.txt").arg(kReportDir).arg(level, 2, 10, QChar('0'));
    platform::replaceFile(name.toStdString(), std::vector<uint8_t>(mine.begin(), mine.end()));

    std::string all = "Robot on every stage (five cars a stage, fuel as in play)\n" +
                      robot::reportHeader() + "\n";
    for (int l = 1; l <= kLastLevel; ++l) {
        QFile f(QStringLiteral("%1/level_%2.txt").arg(kReportDir).arg(l, 2, 10, QChar('0')));
        if (f.open(QIODevice::ReadOnly)) all += f.readAll().toStdString();
    }
    platform::replaceFile(kReport.toStdString(), std::vector<uint8_t>(all.begin(), all.end()));
}

// The cars start on one cell and move as one until the first meets the
// player's trail: on a good track they part early, and chase as two threats
// for most of the stage.
constexpr double kMaxStacked = 0.6;

// Difficulty rises over the game without spikes: the cars a stage may cost
// the robot grow by one every eight levels (one on levels 1 to 8).
int maxCrashes(int level) {
    return 1 + (level - 1) / 8;
}

class RobotPlays : public GameFlow, public ::testing::WithParamInterface<int> {};

TEST_P(RobotPlays, EveryStageIsWonWithNoFlagGuarded) {
    // VD_ROBOT_LEVEL_DIR plays drafts from another folder (no report then).
    const char* drafts = std::getenv("VD_ROBOT_LEVEL_DIR");
    if (drafts)
        platform::setAppPathForTesting(drafts);
    else
        useShippedLevels();
    const int level = GetParam();
    const int stages = LevelTable[level].EnemyCount == 0 ? 1 : 3;
    std::vector<robot::StageResult> rows;
    robot::FrameCheck frames(*screen);
    for (int stage = 1; stage <= stages; ++stage) {
        rows.push_back(robot::playStage(*screen, level, stage));
        const auto& r = rows.back();
        std::printf("%s\n", robot::reportLine(r).c_str());
        EXPECT_TRUE(r.won) << robot::reportLine(r);
        EXPECT_FALSE(r.guarded) << robot::reportLine(r);
        EXPECT_LE(r.stacked, kMaxStacked) << robot::reportLine(r);
        EXPECT_LE(r.home, robot::kMaxHome) << robot::reportLine(r);
        EXPECT_LE(r.crashes, maxCrashes(level)) << robot::reportLine(r);
    }
    // Sampled frames of the whole run, loads and crashes included, are the
    // frame drawn from scratch.
    EXPECT_GT(frames.checked(), 0);
    EXPECT_EQ(frames.differing(), 0) << ::testing::PrintToString(frames.differences());
    if (!drafts) writeReport(level, rows);
}

#ifndef VD_ROBOT_FEW_LEVELS
// The difficulty of a level for the robot: the mean over its stages of its
// time and a quarter minute for each car it lost (robot::difficulty).
double levelDifficulty(const std::vector<robot::StageResult>& rows) {
    double sum = 0;
    for (const auto& r : rows) sum += robot::difficulty(r);
    return rows.empty() ? 0.0 : sum / static_cast<double>(rows.size());
}

// The naive player's runs of each stage, each with a seed of its own. Its
// difficulty is the mean of the cars it loses a stage: it never waits, so
// its time says little, and a stage that costs it all five cars ends the
// sooner the harder the cars press.
constexpr int kNaiveRuns = 24;

uint32_t naiveSeed(int level, int stage, int run) {
    return static_cast<uint32_t>(level * 10000 + stage * 1000 + run);
}

struct Means {
    double seconds = 0, crashes = 0, fuel = 0, won = 0, flags = 0;
};

Means means(const std::vector<robot::StageResult>& rows) {
    Means m;
    const double n = rows.empty() ? 1.0 : static_cast<double>(rows.size());
    for (const auto& r : rows) {
        m.seconds += static_cast<double>(r.ms) / 1000.0 / n;
        m.crashes += r.crashes / n;
        m.fuel += r.fuelLeft / n;
        m.won += (r.won ? 1.0 : 0.0) / n;
        m.flags += (r.flagsTotal > 0 ? static_cast<double>(r.flagsTaken) / r.flagsTotal : 1.0) / n;
    }
    return m;
}

class RobotCurve : public GameFlow {
protected:
    // A game set up afresh as for a test of its own (the cars' chase
    // preferences and the clock's time of day would carry over otherwise).
    void freshGame(const char* drafts) {
        TearDown();
        SetUp();
        if (drafts)
            platform::setAppPathForTesting(drafts);
        else
            useShippedLevels();
    }

    // Plays every stage of `level` as RobotPlays does, so the two agree.
    std::vector<robot::StageResult> playLevel(int level, const char* drafts) {
        freshGame(drafts);
        std::vector<robot::StageResult> rows;
        const int stages = LevelTable[level].EnemyCount == 0 ? 1 : 3;
        for (int stage = 1; stage <= stages; ++stage)
            rows.push_back(robot::playStage(*screen, level, stage));
        return rows;
    }

    // Every run of the naive player on every stage of `level`, each in a
    // fresh game: no run depends on another.
    std::vector<robot::StageResult> playNaive(int level, const char* drafts) {
        std::vector<robot::StageResult> rows;
        for (int stage = 1; stage <= 3; ++stage)
            for (int run = 0; run < kNaiveRuns; ++run) {
                freshGame(drafts);
                robot::RobotOptions options;
                options.naive = true;
                options.seed = naiveSeed(level, stage, run);
                rows.push_back(robot::playStage(*screen, level, stage, options));
            }
        return rows;
    }

    // Holds the curve to its rules and writes its table to `file` in the
    // build folder (not for drafts: they print it).
    void holdCurve(const std::vector<robot::CurvePoint>& curve, const std::string& table,
                   const char* file, const char* drafts) {
        for (const std::string& fault : robot::curveFaults(curve)) ADD_FAILURE() << fault;
        if (!drafts)
            platform::replaceFile(std::string(VD_BINARY_DIR "/") + file,
                                  std::vector<uint8_t>(table.begin(), table.end()));
    }
};

std::string curveLine(int level, double d, const Means& m, double scale) {
    char line[200];
    std::snprintf(line, sizeof line, "%5d %-13s %6.2f %6.1fs %5.2f %5.0f %4.0f%% %4.0f%%  %s\n",
                  level, LevelTable[level].FileName.c_str(), d, m.seconds, m.crashes, m.fuel,
                  m.won * 100.0, m.flags * 100.0,
                  std::string(static_cast<size_t>(std::max(0.0, d * scale)), '*').c_str());
    return line;
}

const char* const kCurveColumns = "level file          difficulty time crashes fuel  won flags\n";

// The curve of difficulty over the whole game for the robot: the chase
// levels (bonus levels are a rest between them, with no cars) rise, give or
// take the tolerance. The curve goes to robot_curve.txt in the build folder.
TEST_F(RobotCurve, DifficultyRisesOverTheLevels) {
    const char* drafts = std::getenv("VD_ROBOT_LEVEL_DIR");
    std::string table =
        std::string("Robot's difficulty by level (mean of the stages: time + 15 s a car lost)\n") +
        kCurveColumns;
    std::vector<robot::CurvePoint> curve;
    for (int level = 1; level <= kLastLevel; ++level) {
        if (LevelTable[level].EnemyCount == 0) continue;
        const std::vector<robot::StageResult> rows = playLevel(level, drafts);
        const double d = levelDifficulty(rows);
        curve.push_back({level, d});
        const std::string line = curveLine(level, d, means(rows), 0.5);
        table += line;
        std::printf("%s", line.c_str());
    }
    holdCurve(curve, table, "robot_curve.txt", drafts);
}

// The same rules for a player of another style: the naive player, many runs
// a stage. The curve goes to naive_curve.txt in the build folder.
TEST_F(RobotCurve, DifficultyRisesForANaivePlayer) {
    const char* drafts = std::getenv("VD_ROBOT_LEVEL_DIR");
    std::string table = "Naive player's difficulty by level (mean cars lost a stage, " +
                        std::to_string(kNaiveRuns) + " runs of each stage)\n" + kCurveColumns;
    std::vector<robot::CurvePoint> curve;
    for (int level = 1; level <= kLastLevel; ++level) {
        if (LevelTable[level].EnemyCount == 0) continue;
        const std::vector<robot::StageResult> rows = playNaive(level, drafts);
        const Means m = means(rows);
        curve.push_back({level, m.crashes});
        const std::string line = curveLine(level, m.crashes, m, 10.0);
        table += line;
        std::printf("%s", line.c_str());
    }
    holdCurve(curve, table, "naive_curve.txt", drafts);
}
#endif

#ifdef VD_ROBOT_FEW_LEVELS
const auto kLevels = ::testing::Values(1, 2, 6, 25);
#else
const auto kLevels = ::testing::Range(1, kLastLevel + 1);
#endif

INSTANTIATE_TEST_SUITE_P(Shipped, RobotPlays, kLevels,
                         [](const ::testing::TestParamInfo<int>& info) {
                             fillLevelTable();
                             const std::string& f = LevelTable[info.param].FileName;
                             return "L" + std::to_string(info.param) + "_" +
                                    f.substr(0, f.find('.'));
                         });

}  // namespace
}  // namespace vindrel::flowtest
