// The game on its real path: the playing screen shown on an X display, the
// five game timers with their real handlers, sound through SDL (the dummy
// driver renders the song in real time like a sound card would).
//
//   bench_game <game folder>      (bench/run_benchmarks.sh starts Xvfb for it)
//
// Prints, each measured in this one run:
// - frames: the render tick (composition, the paint onto the window, the
//   hand-over to the X server) against a pair of 500 x 400 x 32-bit memcpys,
//   cold (after the same 15 ms of other work) and warm (at once again);
// - timers: every timer's intervals and its handler's time, p50 and p99,
//   against nominal, during a running game;
// - CPU of the process (all threads) and of the UI thread during a game, a
//   crash window and a stage end's fuel count, each with the song restarted;
// - song changes: CPU of all threads per change and the time until the new
//   song's first samples reach the mixer;
// - the longest UI-thread stall (time without handling events) at Start, at
//   each level and stage load, at a crash and at a song change;
// - the longest game-state and player-car tick at each load after the first.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "game/engine/main_screen.h"
#include "game/frontend/data_folder.h"
#include "game/sound/sound.h"
#include "game/sound/sound_switches.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/sound_toolkit.h"

using namespace vindrel;

namespace {

QElapsedTimer wall;

std::string loadAverage() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    char line[128] = "?\n";
    if (f) {
        if (!std::fgets(line, sizeof line, f)) std::strcpy(line, "?\n");
        std::fclose(f);
    }
    return line;
}

// Resident and peak resident memory of this process.
std::string memory() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    std::string out;
    char line[256];
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0 || std::strncmp(line, "VmHWM:", 6) == 0) {
            line[std::strcspn(line, "\n")] = 0;
            out += line;
            out += "  ";
        }
    if (f) std::fclose(f);
    return out + "\n";
}

double nowUs() {
    return wall.nsecsElapsed() / 1e3;
}

double cpuUs(int who) {
    rusage r{};
    getrusage(who, &r);
    return r.ru_utime.tv_sec * 1e6 + r.ru_utime.tv_usec + r.ru_stime.tv_sec * 1e6 +
           r.ru_stime.tv_usec;
}

double pct(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(v.size() * p))];
}

// CPU of the process and of this (the UI) thread over a stretch of wall time.
struct CpuSpan {
    double w0 = nowUs(), p0 = cpuUs(RUSAGE_SELF), t0 = cpuUs(RUSAGE_THREAD);
    void print(const char* what) const {
        const double w = nowUs() - w0;
        std::printf("cpu  %-34s %6.2f s  process %5.1f %%  ui thread %5.1f %% of a core\n", what,
                    w / 1e6, 100 * (cpuUs(RUSAGE_SELF) - p0) / w,
                    100 * (cpuUs(RUSAGE_THREAD) - t0) / w);
    }
};

// Handles events for ms of wall time, or until done() holds.
void run(
    double ms, const std::function<bool()>& done = [] { return false; }) {
    const double end = nowUs() + ms * 1000;
    while (nowUs() < end && !done()) platform::WaitEvents(10);
}

// The longest time the UI thread handled no event: a 1 ms timer on it notes
// the longest gap between its ticks (a handler that yields handles events;
// the meter's own period is in the figure). Off while CPU is measured.
struct StallMeter {
    QTimer timer;
    double last = 0, lastCpu = 0, longest = 0, longestCpu = 0;
    StallMeter() {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] { note(); });
    }
    // Also the UI thread's own CPU within the longest gap: a gap far longer
    // than it waited for a processor or a lock, not for its own work.
    static double threadCpuUs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
    }
    void note() {
        const double n = nowUs(), c = threadCpuUs();
        if (n - last > longest) {
            longest = n - last;
            longestCpu = c - lastCpu;
        }
        last = n;
        lastCpu = c;
    }
    void start() {
        longest = longestCpu = 0;
        last = nowUs();
        lastCpu = threadCpuUs();
        timer.start();
    }
    struct Stall {
        double ms, cpuMs;
    };
    Stall stop() {
        timer.stop();
        note();
        return {longest / 1e3, longestCpu / 1e3};
    }
};

struct Probe {
    const char* name;
    platform::GameTimer* timer;
    std::function<void()> handler;
    std::vector<double> intervals, durations;
    double last = -1;
    double longestLoad = 0;  // the longest call that loaded a level or stage
    int loads = 0;
};

constexpr size_t kFrameBytes = 500 * 400 * 4;
std::vector<uint8_t> bufA(kFrameBytes, 1), bufB(kFrameBytes), bufC(kFrameBytes);

double memcpyPairUs() {
    const double t = nowUs();
    std::memcpy(bufB.data(), bufA.data(), kFrameBytes);
    std::memcpy(bufC.data(), bufB.data(), kFrameBytes);
    asm volatile("" ::"r"(bufC.data()) : "memory");
    return nowUs() - t;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::puts("SKIPPED: no X display (bench/run_benchmarks.sh starts Xvfb)");
        return 0;
    }
    if (argc < 2) {
        std::puts("usage: bench_game <game folder>");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    wall.start();
    platform::setAppPathForTesting(argv[1]);
    platform::setMsgBoxHandler([](const platform::MsgBoxRequest& r) {
        std::printf("box: %s\n", r.prompt.toLocal8Bit().constData());
        return static_cast<int>(platform::vbNo);  // no saved game, no quitting
    });

    InitWaveTable();
    OpenSound();
    for (int i = 1; i <= 9; ++i)
        SoundIds[i] = dwsLoadWave(platform::joinPath(platform::appPath(), kEffectFiles[i]));
    sprite_form().load();
    MakeDataFolder();
    MusicEnabled = SoundEnabled = kOn;

    Main_Screen s;
    s.Form_Load();
    s.show();
    run(1000);

    Probe probes[] = {
        {"Hitime1 (render) 15", &s.Hitime1, [&] { s.Hitime1_Timer(); }, {}, {}},
        {"Hitime2 (player) 37", &s.Hitime2, [&] { s.Hitime2_Timer(); }, {}, {}},
        {"Game_Loop (state) 35", &s.Game_Loop, [&] { s.Game_Loop_Timer(); }, {}, {}},
        {"enemycar_timer", &s.enemycar_timer, [&] { s.enemycar_timer_Timer(); }, {}, {}},
        {"Timer2 (fuel) 1000", &s.Timer2, [&] { s.Timer2_Timer(); }, {}, {}},
    };
    bool record = false;
    for (auto& p : probes) {
        p.timer->onTimer = [&p, &s, &record] {
            const double t0 = nowUs();
            const uint32_t loads = s.vars.loadCount;
            p.handler();
            const double t1 = nowUs();
            // The explosion and a stage end's fuel count run inside a tick,
            // with their load at the end: only plain loads count here.
            if (t1 - t0 <= 1e6 && s.vars.loadCount != loads) {
                p.longestLoad = std::max(p.longestLoad, t1 - t0);
                ++p.loads;
            }
            if (!record) return;
            if (p.last >= 0) p.intervals.push_back(t0 - p.last);
            p.last = t0;
            p.durations.push_back(t1 - t0);
        };
    }

    std::printf("load at start: %s", loadAverage().c_str());
    StallMeter stall;
    // The title's song plays, as it does when the player presses Start.
    PlaySong(platform::joinPath(platform::appPath(), "\\intro_vd.mid"), 0);
    run(1000);
    stall.start();
    s.ImageMouseDown(1);  // Start: level 1, stage 1, the first load
    s.ImageMouseUp(1);
    run(300);
    const StallMeter::Stall startStall = stall.stop();
    for (auto& p : probes) p.longestLoad = 0, p.loads = 0;
    game.TankMode = kOn;  // the enemy cars pass through: the game runs on without crashes

    // --- frames: the render tick alone, three enemy cars in view ----------
    s.pause_game();
    game.EnemyCount = 3;
    game.ScrollX = 250;
    game.ScrollY = 400;
    game.HeroX = 500;
    game.HeroY = 600;
    game.Enemies[0] = {10, 12, 520, 610, kDown, 0, 0};
    game.Enemies[1] = {8, 10, 400, 500, kUp, 0, 0};
    game.Enemies[2] = {12, 14, 600, 700, kRight, 0, 0};
    // Ticks alternate: a render tick, or the memcpy pair, each after the
    // same 15 ms of other work, so both meet the caches alike. Between
    // frames the car drives on and the view scrolls with it, 2 pixels a
    // frame across and down and back, and the enemy cars move too, as in
    // play: no frame shows the view where the last one did.
    std::vector<double> tick, pair, warmPair;
    int n = 0;
    s.Hitime1.onTimer = [&] {
        if (n++ % 2) {
            pair.push_back(memcpyPairUs());
            warmPair.push_back(memcpyPairUs());
            return;
        }
        const int phase = (n / 2) % 200, d = 2 * (phase < 100 ? phase : 200 - phase);
        game.HeroX = static_cast<int16_t>(400 + d);
        game.HeroY = static_cast<int16_t>(500 + d);
        game.ScrollX = static_cast<int16_t>(game.HeroX - 250);
        game.ScrollY = static_cast<int16_t>(game.HeroY - 200);
        game.Enemies[0].X = static_cast<int16_t>(520 + d / 2);
        game.Enemies[1].Y = static_cast<int16_t>(500 + d);
        game.Enemies[2].X = static_cast<int16_t>(600 - d / 2);
        const double t0 = nowUs();
        s.Hitime1_Timer();
        tick.push_back(nowUs() - t0);
    };
    s.Hitime1.setEnabled(true);
    run(4000);
    s.Hitime1.setEnabled(false);
    const double mp = pct(pair, 0.5), warm = pct(warmPair, 0.5);
    std::printf("\nframes (%zu render ticks at 30 ms, xcb)\n", tick.size());
    std::printf(
        "  memcpy pair 2 x 800000 B   cold p50 %7.1f us   warm (at once again) p50 %7.1f us\n", mp,
        warm);
    std::printf(
        "  render tick                p50 %7.1f us  = %4.2f x cold pair  = %4.2f x warm pair"
        "   p99 %7.1f us\n",
        pct(tick, 0.5), pct(tick, 0.5) / mp, pct(tick, 0.5) / warm, pct(tick, 0.99));
    // The parts of a frame one by one: the composition off screen, the
    // hand-over of the frame to the window, the yield that ends a frame.
    {
        std::vector<double> comp, show, yield, qtPaint;
        QImage backing(500, 400, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < 200; ++i) {
            double t = nowUs();
            s.composeFrame();
            comp.push_back(nowUs() - t);
            t = nowUs();
            s.showFrame();
            show.push_back(nowUs() - t);
            t = nowUs();
            platform::DoEvents();
            yield.push_back(nowUs() - t);
            const QImage frame = sprite_form().Picture1_work.image();
            t = nowUs();
            {
                QPainter p(&backing);
                p.drawImage(0, 0, frame);
            }
            qtPaint.push_back(nowUs() - t);
            run(15);
        }
        std::printf("  composition alone          p50 %7.1f us\n", pct(comp, 0.5));
        std::printf("  frame onto the window      p50 %7.1f us  p99 %7.1f us\n", pct(show, 0.5),
                    pct(show, 0.99));
        std::printf("  yield after it             p50 %7.1f us\n", pct(yield, 0.5));
        std::printf("  (a Qt paint's drawImage    p50 %7.1f us, for comparison)\n",
                    pct(qtPaint, 0.5));
    }
    probes[0].timer->onTimer = [&p = probes[0], &s, &record] {
        const double t0 = nowUs();
        p.handler();
        const double t1 = nowUs();
        if (!record) return;
        if (p.last >= 0) p.intervals.push_back(t0 - p.last);
        p.last = t0;
        p.durations.push_back(t1 - t0);
        (void)s;
    };

    // --- a running game: every timer with its handler --------------------
    game.EnemyCount = LevelTable[game.CurrentLevel].EnemyCount;
    s.Resume_game();
    record = true;
    {
        CpuSpan span;
        run(10000);
        span.print("running game (10 s)");
    }
    record = false;
    std::printf(
        "\ntimers during the game (ms)      n   interval p50    p99   handler p50    p99    max\n");
    for (auto& p : probes) {
        if (p.intervals.empty()) continue;
        std::printf("  %-22s %5zu   %11.2f %7.2f   %11.3f %6.3f %6.3f\n", p.name,
                    p.intervals.size(), pct(p.intervals, 0.5) / 1e3, pct(p.intervals, 0.99) / 1e3,
                    pct(p.durations, 0.5) / 1e3, pct(p.durations, 0.99) / 1e3,
                    pct(p.durations, 1.0) / 1e3);
    }
    std::printf("  (enemy interval of the stage: %d ms)\n\n", game.EnemyInterval);

    // --- a crash: the explosion runs in the game-state tick, then the stage
    // restarts with its song; CPU up to 0.5 s after the restart ------------
    auto crash = [&] {
        const uint32_t loads = s.vars.loadCount;
        game.CarCrashed = kOn;
        run(8000, [&] { return s.vars.loadCount != loads; });
        run(500);
    };
    {
        CpuSpan span;
        crash();
        span.print("crash window + restarted song");
    }
    // --- a stage end: the next player-car tick takes the last flag --------
    {
        CpuSpan span;
        const uint32_t loads = s.vars.loadCount;
        game.FuelLevel = 109;
        game.FlagsLeft = 1;
        game.LastFlagIndex = 0;
        game.FlagList[0] = {s.vars.CurrentX, s.vars.CurrentY, 0, 0};
        s.vars.LastCellX = static_cast<int16_t>(s.vars.CurrentX + 1);
        run(8000, [&] { return s.vars.loadCount != loads; });
        run(500);
        span.print("fuel count + next stage + its song");
    }
    stall.start();
    crash();
    const StallMeter::Stall crashStall = stall.stop();

    // --- level loads in the game-state tick, each with its song ----------
    std::vector<StallMeter::Stall> levelStalls, stageStalls;
    for (int level = 2; level <= 7; ++level) {
        const uint32_t loads = s.vars.loadCount;
        game.CurrentLevel = static_cast<int16_t>(level);
        game.CurrentStage = 1;
        game.LevelPending = kOn;
        stall.start();
        run(3000, [&] { return s.vars.loadCount != loads; });
        run(300);
        levelStalls.push_back(stall.stop());
    }
    // --- stage loads, each as a tick would run it -------------------------
    std::vector<double> stageLoads;
    for (int stage = 1; stage <= 3; ++stage)
        for (int level = 1; level <= 2; ++level) {
            game.CurrentLevel = static_cast<int16_t>(level);
            game.CurrentStage = static_cast<int16_t>(stage);
            stall.start();
            const double t0 = nowUs();
            s.Load_Stage_Data();
            stageLoads.push_back(nowUs() - t0);
            run(300);
            stageStalls.push_back(stall.stop());
        }

    // --- song changes, the game paused: CPU of all threads over 0.5 s from
    // the change, less what 0.5 s of the playing song costs ----------------
    s.pause_game();
    run(500);
    double songRate = 0;  // CPU per us of a song playing on
    {
        const double w0 = nowUs(), c0 = cpuUs(RUSAGE_SELF);
        run(2000);
        songRate = (cpuUs(RUSAGE_SELF) - c0) / (nowUs() - w0);
    }
    std::vector<double> songCpu, songStart;
    std::vector<StallMeter::Stall> songStalls;
    // Ten changes for CPU and start, then five more under the stall meter
    // (whose own wake-ups would count as CPU).
    for (int i = 0; i < 15; ++i) {
        const bool meter = i >= 10;
        const char* song = i % 2 ? "\\madman.mid" : "\\episode.mid";
        if (meter) stall.start();
        const double w0 = nowUs(), c0 = cpuUs(RUSAGE_SELF);
        PlaySong(platform::joinPath(platform::appPath(), song), 0);
        while (platform::soundtest::songFramesRendered() == 0 && nowUs() - w0 < 2e6)
            platform::WaitEvents(1);
        const double started = (nowUs() - w0) / 1e3;
        run(500 - started);
        if (meter) {
            songStalls.push_back(stall.stop());
            continue;
        }
        songStart.push_back(started);
        songCpu.push_back((cpuUs(RUSAGE_SELF) - c0 - songRate * (nowUs() - w0)) / 1e3);
    }
    std::printf("\nsong changes (%zu, game paused)   p50     max\n", songCpu.size());
    std::printf(
        "  CPU of all threads (ms)     %6.2f  %6.2f   (a song playing on: %.1f %% of a core)\n",
        pct(songCpu, 0.5), pct(songCpu, 1.0), songRate * 100);
    std::printf("  start after the request (ms)%6.1f  %6.1f\n", pct(songStart, 0.5),
                pct(songStart, 1.0));

    auto longestOf = [](const std::vector<StallMeter::Stall>& v) {
        StallMeter::Stall m{0, 0};
        for (const auto& x : v)
            if (x.ms > m.ms) m = x;
        return m;
    };
    auto stallLine = [](const char* what, StallMeter::Stall st) {
        std::printf("  %-38s %6.1f   %6.1f\n", what, st.ms, st.cpuMs);
    };
    std::printf("\nlongest UI-thread stall (ms, 1 ms meter)    wall   its UI CPU\n");
    stallLine("Start (title song playing)", startStall);
    stallLine("level load (6, in the game-state tick)", longestOf(levelStalls));
    stallLine("stage load (6)", longestOf(stageStalls));
    stallLine("crash: explosion + restart", crashStall);
    stallLine("song change (5)", longestOf(songStalls));
    std::printf("\nloads after the first (ms)     loads  longest tick with a load\n");
    for (auto& p : probes)
        if (p.loads) std::printf("  %-22s %5d   %8.2f\n", p.name, p.loads, p.longestLoad / 1e3);
    std::printf("  %-22s %5zu   %8.2f\n", "Load_Stage_Data alone", stageLoads.size(),
                pct(stageLoads, 1.0) / 1e3);

    std::printf("memory after the game: %s", memory().c_str());
    std::printf("load at end: %s", loadAverage().c_str());
    s.stop_game();
    s.Game_Loop.setEnabled(false);
    CloseSound();
    return 0;
}
