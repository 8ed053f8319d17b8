// A real SIGTERM, SIGINT or SIGHUP to each built program closes it as its
// close box does: the process exits by itself, with status 0, soon after.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QCoreApplication>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdlib>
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

class EndOfSession : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndOfSession, ClosesTheProgramAsItsCloseBoxDoes) {
    const SignalCase& c = GetParam();
    QTemporaryDir data;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    program.setProcessEnvironment(env);
    const QString path = QStringLiteral(VD_DISC_DIR "/") + QLatin1String(c.program);
    program.setWorkingDirectory(QFileInfo(path).absolutePath());
    program.start(path, {});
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
