// A real SIGTERM, SIGINT or SIGHUP to each built program closes it as its
// close box does: the process exits by itself, with status 0, soon after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/signals.h"

namespace {

struct SignalCase {
    const char* name;
    const char* program;  // below the build's disc folder
    int signal;
};

// The signals a process catches, from /proc (the bit of signal n is n - 1).
unsigned long long caughtSignals(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}

// Starts a built program headless from its own folder, with a data home of
// its own (`data`).
void startProgram(QProcess& program, const QString& path, const QTemporaryDir& data) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(QFileInfo(path).absolutePath());
    program.start(path, {});
}

class EndOfSession : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndOfSession, ClosesTheProgramAsItsCloseBoxDoes) {
    const SignalCase& c = GetParam();
    QTemporaryDir data;
    QProcess program;
    const QString path = QStringLiteral(VD_DISC_DIR "/") + QLatin1String(c.program);
    startProgram(program, path, data);
    ASSERT_TRUE(program.waitForStarted(20000)) << path.toStdString();

    // Up once it handles all three signals itself; a busy machine may take a
    // while to get there.
    const unsigned long long wanted =
        (1ULL << (SIGTERM - 1)) | (1ULL << (SIGINT - 1)) | (1ULL << (SIGHUP - 1));
    QElapsedTimer t;
    t.start();
    while ((caughtSignals(program.processId()) & wanted) != wanted && t.elapsed() < 30000 &&
           program.state() == QProcess::Running)
        QThread::msleep(20);
    EXPECT_EQ(caughtSignals(program.processId()) & wanted, wanted) << "the handlers never came";

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), c.signal), 0);
    const bool ended = program.waitForFinished(30000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "still running after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "killed by the signal";
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, EndOfSession,
                         ::testing::Values(SignalCase{"GameTerm", "VINDO/vindrel", SIGTERM},
                                           SignalCase{"GameInt", "VINDO/vindrel", SIGINT},
                                           SignalCase{"GameHup", "VINDO/vindrel", SIGHUP},
                                           SignalCase{"LauncherTerm", "brimvale", SIGTERM},
                                           SignalCase{"LauncherInt", "brimvale", SIGINT},
                                           SignalCase{"LauncherHup", "brimvale", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game started from a folder where effects, a level file, a song and the
// help file are pipes: it must get through its start-up (no open waits for
// a writer that never comes) and still end on SIGTERM. A program blocked in
// such an open never takes the signal.
TEST(EndOfSessionWithPipes, TheGameGetsThroughItsStartUpAndEndsOnSigterm) {
    namespace fs = std::filesystem;
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const fs::path shipped = VD_DISC_DIR "/VINDO";
    const fs::path folder = fs::path(scratch.path().toStdString()) / "VINDO";
    const std::set<std::string> pipes = {"select.wav", "whack_.wav", "episode1.dat", "episode.mid",
                                         "vd_tbw.hlp"};
    fs::create_directory(folder);
    for (const auto& e : fs::directory_iterator(shipped)) {
        const std::string name = e.path().filename().string();
        if (pipes.count(name)) {
            ASSERT_EQ(mkfifo((folder / name).c_str(), 0644), 0) << name;
            continue;
        }
        // The program finds its files beside its own executable, so that is
        // copied too (a link would lead back to the shipped folder).
        std::error_code ec;
        fs::create_hard_link(e.path(), folder / name, ec);
        if (ec) fs::copy(e.path(), folder / name);
    }

    QTemporaryDir data;
    QProcess program;
    startProgram(program, QString::fromStdString((folder / "vindrel").string()), data);
    ASSERT_TRUE(program.waitForStarted(20000));

    // The key settings are read last in the start-up, which creates them:
    // once they are there, every effect has been tried.
    const QString settings = data.filePath(QStringLiteral("vindrel/control.sav"));
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(settings) && t.elapsed() < 60000 && program.state() == QProcess::Running)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(settings)) << "the start-up never got past the pipes";
    ASSERT_EQ(program.state(), QProcess::Running);

    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
    const bool ended = program.waitForFinished(30000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "still running after SIGTERM";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// A signal taken while the start-up yields, before the main loop runs: the
// exit asked for then is forgotten by Qt, and the program must still end
// once its main loop starts. Run in a process of its own, which the signal
// ends.
TEST(EndOfSessionDeathTest, ASignalTakenBeforeTheMainLoopRunsEndsItOnceItRuns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            platform::closeOnTerminationSignals();
            ::raise(SIGTERM);
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
            QTimer::singleShot(10000, [] { std::_Exit(3); });  // still running: failed
            std::exit(QApplication::exec());
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
