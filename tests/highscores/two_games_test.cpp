// Two games ending at once on one data folder: each enters its score through
// the real files, the second as a process of its own, and neither entry is
// lost, whichever order their name boxes and updates come in.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "high_scores_fixture.h"

using namespace vindrel;
using namespace vindrel::hstest;

namespace {

// Game B: a process of its own that enters `points` as `name`.
class OtherGame {
public:
    OtherGame(const std::string& folder, int32_t points, const char* name) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(
            QStringLiteral(VD_HIGHSCORE_ENTRANT),
            {QString::fromStdString(folder), QString::number(points), QString::fromLatin1(name)});
    }
    ~OtherGame() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
    // Waits (generously) for its end; true when it ended by itself with
    // status 0 and showed no message.
    bool finished() {
        if (process.state() != QProcess::NotRunning && !process.waitForFinished(120000))
            return false;
        output = process.readAllStandardOutput().toStdString();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
               output.find("message:") == std::string::npos;
    }
    // Whether it waits for a lock this process holds, as the system lists
    // the waiters ("->") in /proc/locks.
    bool waitingForALock() const {
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly)) return false;
        const QByteArray pid = " " + QByteArray::number(process.processId()) + " ";
        for (const QByteArray& line : locks.readAll().split('\n'))
            if (line.contains("->") && line.contains(pid)) return true;
        return false;
    }

    QProcess process;
    std::string output;
};

// Ten entries both 5000 and 7000 beat, 3000 and 1000 the last two.
const std::vector<int32_t> kTable = {20000, 15000, 12000, 11000, 10000,
                                     9000,  8000,  6000,  3000,  1000};

std::vector<HighScoreEntry> expectedWithBoth() {
    auto t = tableOf({20000, 15000, 12000, 11000, 10000, 9000, 8000, 7000, 6000, 5000});
    t[7] = entry("BRAVO", 7000, 5, 2);
    t[9] = entry("ALPHA", 5000, 3, 2);
    return t;
}

}  // namespace

using TwoGames = HighScoreTest;

// Game A waits in its name box while game B enters its score: A's entry goes
// into the table B left, not into the table A first read.
TEST_F(TwoGames, AScoreEnteredWhileTheNameBoxIsUpIsKept) {
    writeBytes(path("hspoints.dat"), tableBytes(tableOf(kTable)));
    bool otherFinished = false;
    std::optional<std::vector<uint8_t>> afterOther;
    platform::setInputBoxHandler([&](const platform::MsgBoxRequest&) {
        OtherGame other(folder, 7000, "bravo");
        otherFinished = other.finished();
        afterOther = fileBytes(path("hspoints.dat"));
        return QStringLiteral("alpha");
    });
    endGame(5000);
    ASSERT_TRUE(otherFinished);
    ASSERT_TRUE(afterOther);
    EXPECT_EQ(nameOf(readHighScoreRecord(*afterOther, 8)).substr(0, 5), "BRAVO");
    EXPECT_EQ(fileBytes(path("hspoints.dat")), tableBytes(expectedWithBoth()));
    EXPECT_EQ(fileBytes(path("hspoints.bck")), afterOther);
    EXPECT_TRUE(messages.empty());
}

// Game B comes to the table while game A is between reading it and
// replacing it: B waits for A's lock and then enters its score into A's
// table.
TEST_F(TwoGames, AnUpdateInProgressIsWaitedFor) {
    if (!QFile::exists(QStringLiteral("/proc/locks")))
        GTEST_SKIP() << "no /proc/locks here to see the other game wait; "
                        "AScoreEnteredWhileTheNameBoxIsUpIsKept still runs";
    writeBytes(path("hspoints.dat"), tableBytes(tableOf(kTable)));
    const HighScoreFiles real = realHighScoreFiles();
    HighScoreFiles f = real;
    std::unique_ptr<OtherGame> other;
    bool otherWaited = false;
    f.replace = [&](const std::string& p, const std::vector<uint8_t>& b) {
        if (!other) {
            // A has read the table for its update and holds it: B starts now
            // and must not get between A's read and A's replace.
            other = std::make_unique<OtherGame>(folder, 7000, "bravo");
            QElapsedTimer t;
            t.start();
            // (Waiting a moment for its end also brings its state up to date.)
            while (!other->waitingForALock() && !other->process.waitForFinished(10) &&
                   t.elapsed() < 120000) {
            }
            otherWaited = other->waitingForALock();
        }
        return real.replace(p, b);
    };
    setHighScoreFilesForTesting(f);
    answer = QStringLiteral("alpha");
    endGame(5000);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->finished()) << other->output;
    EXPECT_TRUE(otherWaited) << "the other game did not wait for the table";
    EXPECT_EQ(fileBytes(path("hspoints.dat")), tableBytes(expectedWithBoth()));
    EXPECT_TRUE(messages.empty());
}
