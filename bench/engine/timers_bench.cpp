// Runs the five game timers at their nominal intervals on the real clock for
// ten seconds and reports each one's measured intervals: median and 99th
// percentile against nominal.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/timers.h"

namespace {

// One timer under test. Its nominal interval is in ms, and its intervals are the measured gaps
// between ticks in ms. last stays -1 until the first tick, so that tick records no interval.
struct Probe {
    const char* name;
    int nominal;
    platform::GameTimer* timer;
    std::vector<double> intervals;
    double last = -1;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument gives 0 from atoi, so the app quits at once and no timer gets a row.
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;

    platform::Hitime gameLoop, render, player, enemy;
    platform::StdTimer fuel;
    Probe probes[] = {{"Game_Loop", 35, &gameLoop, {}},
                      {"Hitime1 (render)", 15, &render, {}},
                      {"Hitime2 (player)", 37, &player, {}},
                      {"enemycar_timer", 48, &enemy, {}},
                      {"Timer2 (fuel)", 1000, &fuel, {}}};
    QElapsedTimer clock;
    clock.start();
    for (auto& p : probes) {
        p.timer->setInterval(p.nominal);
        p.timer->onTimer = [&p, &clock] {
            // nsecsElapsed / 1e6 turns the shared clock into fractional milliseconds.
            const double now = clock.nsecsElapsed() / 1e6;
            if (p.last >= 0) p.intervals.push_back(now - p.last);
            p.last = now;
        };
        p.timer->setEnabled(true);
    }
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    app.exec();

    std::printf("%-18s %8s %8s %8s %8s %6s\n", "timer", "nominal", "median", "p99", "mean", "n");
    for (auto& p : probes) {
        auto v = p.intervals;
        // A timer that ticked fewer than twice has no intervals and is skipped.
        if (v.empty()) continue;
        std::sort(v.begin(), v.end());
        double mean = 0;
        for (double x : v) mean += x;
        mean /= v.size();
        const double median = v[v.size() / 2];
        // Index min(n - 1, n * 0.99) on the sorted copy: the fuel timer's 9 intervals give index
        // 8, its maximum.
        const double p99 = v[std::min(v.size() - 1, static_cast<size_t>(v.size() * 0.99))];
        std::printf("%-18s %8d %8.2f %8.2f %8.2f %6zu\n", p.name, p.nominal, median, p99, mean,
                    v.size());
    }
    return 0;
}
