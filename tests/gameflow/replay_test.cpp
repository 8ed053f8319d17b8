// A recorded game replayed on the shipped level 1 under the virtual clock.
// The trace it writes (score, level, stage, cars, fuel and the cars'
// positions every half second) must match the golden file line for line.
//
// To record the golden file again after an intended change of behaviour:
//   VD_RECORD_GOLDEN=1 build/default/tests/gameflow/test_gameflow --gtest_filter='Replay.*'
// then read the new file through before committing it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <cstdlib>
#include <map>

#include "flow_fixture.h"

namespace vindrel::flowtest {
namespace {

const QString kScript = QStringLiteral(VD_SOURCE_DIR "/tests/gameflow/replay_level1.txt");
const QString kGolden = QStringLiteral(VD_SOURCE_DIR "/tests/gameflow/replay_level1.golden");
constexpr int64_t kTraceStepMs = 500;
constexpr int64_t kRunMs = 30000;

// A line of the script: a heading set directly, or a key pressed on the
// playing screen (its virtual-key code), as the player's keyboard sends it.
struct Event {
    int64_t at;
    int16_t heading;  // 0 for a key
    int16_t key;
};

const std::map<QString, int16_t> kKeys = {{"Esc", 27},   {"Space", 32}, {"Left", 37}, {"Up", 38},
                                          {"Right", 39}, {"Down", 40},  {"F3", 114}};

std::vector<Event> readScript(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    std::vector<Event> events;
    QTextStream in(&f);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList w = line.split(' ', Qt::SkipEmptyParts);
        const QStringList headings = {"none", "down", "up", "left", "right"};
        bool ok = false;
        const int64_t at = w.value(0).toLongLong(&ok);
        const auto heading = headings.indexOf(w.value(2));
        const bool isHeading = w.value(1) == QStringLiteral("heading") && heading >= 1;
        const bool isKey = w.value(1) == QStringLiteral("key") && kKeys.count(w.value(2));
        if (!ok || w.size() != 3 || (!isHeading && !isKey)) {
            ADD_FAILURE() << path.toStdString() << ":" << lineNo << ": cannot read "
                          << line.toStdString();
            continue;
        }
        if (!events.empty() && at < events.back().at)
            ADD_FAILURE() << path.toStdString() << ":" << lineNo << ": events out of order";
        events.push_back({at, static_cast<int16_t>(isHeading ? heading : 0),
                          isKey ? kKeys.at(w.value(2)) : int16_t{0}});
    }
    return events;
}

// `t` is the planned time of the line; `clock` the virtual time when it was
// taken, later than t after a wait (an explosion, a fuel bonus) ran past it.
QString traceLine(const Main_Screen& screen, int64_t t, int64_t clock) {
    QString s = QStringLiteral(
                    "t=%1 clock=%10 score=%2 level=%3 stage=%4 cars=%5 fuel=%6 flags=%7 car=%8,%9")
                    .arg(t)
                    .arg(game.Score)
                    .arg(game.CurrentLevel)
                    .arg(game.CurrentStage)
                    .arg(game.CarsLeft)
                    .arg(game.FuelLevel)
                    .arg(game.FlagsLeft)
                    .arg(game.HeroX)
                    .arg(game.HeroY)
                    .arg(clock);
    for (int i = 0; i < game.EnemyCount; ++i)
        s += QStringLiteral(" enemy%1=%2,%3").arg(i).arg(game.Enemies[i].X).arg(game.Enemies[i].Y);
    if (game.CarCrashed != 0) s += QStringLiteral(" crashed");
    if (game.GameOver != 0) s += QStringLiteral(" over");
    if (game.StunActive != 0) s += QStringLiteral(" stun");
    if (game.GameRunning != 0 && !screen.Hitime2.enabled()) s += QStringLiteral(" paused");
    return s;
}

class Replay : public GameFlow {};

TEST_F(Replay, Level1MatchesTheGoldenTrace) {
    const std::vector<Event> events = readScript(kScript);
    ASSERT_FALSE(events.empty());
    useShippedLevels();
    connectFuelTimer();
    screen->init_game();
    const int64_t start = platform::nowMs();
    auto runTo = [&](int64_t t) {
        // A handler that waits (the explosion, the fuel bonus) may carry the
        // clock past t; the replay then goes on from where it stands.
        const int64_t now = platform::nowMs() - start;
        if (t > now) advance(t - now);
    };

    QStringList trace;
    size_t next = 0;
    for (int64_t t = 0; t <= kRunMs; t += kTraceStepMs) {
        while (next < events.size() && events[next].at <= t) {
            runTo(events[next].at);
            if (events[next].key != 0)
                screen->Form_KeyDown(events[next].key, 0);
            else
                game.HeroDirection = events[next].heading;
            ++next;
        }
        runTo(t);
        trace << traceLine(*screen, t, platform::nowMs() - start);
    }

    if (std::getenv("VD_RECORD_GOLDEN")) {
        QFile out(kGolden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
        QTextStream(&out) << trace.join('\n') << '\n';
        GTEST_SKIP() << "recorded " << kGolden.toStdString();
    }

    QFile in(kGolden);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text))
        << kGolden.toStdString() << " is missing: record it with VD_RECORD_GOLDEN=1";
    const QStringList golden = QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < std::max(golden.size(), trace.size()); ++i) {
        const QString want = golden.value(i, QStringLiteral("<end of golden file>"));
        const QString got = trace.value(i, QStringLiteral("<end of trace>"));
        ASSERT_EQ(got.toStdString(), want.toStdString())
            << "first difference at line " << i + 1 << " of " << kGolden.toStdString();
    }
}

}  // namespace
}  // namespace vindrel::flowtest
