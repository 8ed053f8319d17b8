// The game on its real path: the playing screen shown on an X display, the
// five game timers with their real handlers, sound through SDL (the dummy
// driver renders the song in real time like a sound card would).
//
//   bench_game <game folder> [--frames-only]   (bench/run_benchmarks.sh starts Xvfb)
//
// Which path a frame takes onto the window is the process's: shared memory
// when the X server has it, Qt's painting with VD_NO_DIRECT_PRESENT=1;
// run_benchmarks.sh runs the frames on both. Prints, each measured in this
// one run:
// - frames, in a game that plays (Start pressed, the player's car steered
//   through the window's key handler, the enemy cars chasing, every timer
//   with its handler): the render tick whole and its parts (composition,
//   the frame onto the windows, the yields and the handlers that ran inside
//   them; on the Qt path the repaint and flush of the window), against a
//   memcpy pair of the frame's own sizes (the track view and the radar, each
//   from a source of its own), cold (after 30 ms of the game) and warm (at
//   once again);
// - timers: every timer's intervals and its handler's time, p50 and p99;
// - CPU of the process (all threads) and of the UI thread during a game, a
//   crash window and a stage end's fuel count, each with the song restarted;
// - song changes: CPU of all threads per change and the time until the new
//   song's first samples reach the mixer;
// - the longest UI-thread stall (time without handling events) at Start, at
//   each level and stage load, at a crash and at a song change, with the UI
//   thread's CPU inside it and the handlers that ran in it;
// - the longest game-state and player-car tick at each load after the first.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/controls/controls_state.h"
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

// This (the UI) thread's CPU, finer than getrusage.
double threadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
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

// The handlers that ran since the stall meter's last tick, by name.
std::string ranSinceTick;

void noteRan(const char* what) {
    if (ranSinceTick.find(what) != std::string::npos) return;
    if (!ranSinceTick.empty()) ranSinceTick += ", ";
    ranSinceTick += what;
}

// The longest time the UI thread handled no event: a 1 ms timer on it notes
// the longest gap between its ticks (a handler that yields handles events;
// the meter's own period is in the figure), the UI thread's own CPU within
// it (a gap far longer than that waited for a processor, not for its own
// work) and the game's handlers that ran in it. Off while CPU is measured.
struct StallMeter {
    QTimer timer;
    double last = 0, lastCpu = 0;
    struct Stall {
        double ms = 0, cpuMs = 0;
        std::string in;
    } longest;
    StallMeter() {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] { note(); });
    }
    void note() {
        const double n = nowUs(), c = threadCpuUs();
        if (n - last > longest.ms * 1e3)
            longest = {(n - last) / 1e3, (c - lastCpu) / 1e3, ranSinceTick};
        last = n;
        lastCpu = c;
        ranSinceTick.clear();
    }
    void start() {
        longest = {};
        ranSinceTick.clear();
        last = nowUs();
        lastCpu = threadCpuUs();
        timer.start();
    }
    Stall stop() {
        timer.stop();
        note();
        return longest;
    }
};

// Counts a repaint of a window through Qt (the update request of a top-level,
// its paint and the flush of its backing store to the X server), on either
// path; on the direct path only the status strip and the labels go this way.
class BenchApp : public QApplication {
public:
    using QApplication::QApplication;
    std::vector<double>* repaints = nullptr;
    bool notify(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::UpdateRequest || !repaints) return QApplication::notify(o, e);
        const double t0 = nowUs();
        const bool r = QApplication::notify(o, e);
        repaints->push_back(nowUs() - t0);
        return r;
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

// The frame's own sizes: the track view and the radar, 32 bits a pixel.
constexpr size_t kViewBytes = size_t{kViewWidth} * kViewHeight * 4;
constexpr size_t kRadarBytes = 100 * 120 * 4;
std::vector<uint8_t> viewFrom(kViewBytes, 1), viewTo(kViewBytes), radarFrom(kRadarBytes, 2),
    radarTo(kRadarBytes);

double memcpyPairUs() {
    const double t = nowUs();
    std::memcpy(viewTo.data(), viewFrom.data(), kViewBytes);
    std::memcpy(radarTo.data(), radarFrom.data(), kRadarBytes);
    asm volatile("" ::"r"(viewTo.data()), "r"(radarTo.data()) : "memory");
    return nowUs() - t;
}

// One render tick, timed by its steps.
struct Tick {
    double wall = 0, cpu = 0, compose = 0, show = 0, yields = 0, inside = 0, repaint = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::puts("SKIPPED: no X display (bench/run_benchmarks.sh starts Xvfb)");
        return 0;
    }
    if (argc < 2) {
        std::puts("usage: bench_game <game folder> [--frames-only]");
        return 2;
    }
    const bool framesOnly = argc > 2 && std::strcmp(argv[2], "--frames-only") == 0;
    qputenv("QT_QPA_PLATFORM", "xcb");
    BenchApp app(argc, argv);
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
    // The direct path gives the track window a native drawing area of its own.
    const bool direct = !s.Picture1->findChildren<QWidget*>().isEmpty();
    std::printf("path: %s\n", direct
                                  ? "direct (shared memory)"
                                  : "Qt's painting (VD_NO_DIRECT_PRESENT=1 or no shared memory)");

    Probe probes[] = {
        {"Hitime1 (render) 15", &s.Hitime1, [&] { s.Hitime1_Timer(); }, {}, {}},
        {"Hitime2 (player) 37", &s.Hitime2, [&] { s.Hitime2_Timer(); }, {}, {}},
        {"Game_Loop (state) 35", &s.Game_Loop, [&] { s.Game_Loop_Timer(); }, {}, {}},
        {"enemycar_timer", &s.enemycar_timer, [&] { s.enemycar_timer_Timer(); }, {}, {}},
        {"Timer2 (fuel) 1000", &s.Timer2, [&] { s.Timer2_Timer(); }, {}, {}},
    };
    const char* shortNames[] = {"render", "player", "game state", "enemies", "fuel"};
    bool record = false;
    // Time of the handlers run inside a render tick's yields.
    bool inRender = false;
    double insideRender = 0;
    for (size_t i = 0; i < std::size(probes); ++i) {
        Probe& p = probes[i];
        const char* shortName = shortNames[i];
        p.timer->onTimer = [&p, &s, &record, &inRender, &insideRender, shortName] {
            noteRan(shortName);
            const double t0 = nowUs();
            const uint32_t loads = s.vars.loadCount;
            p.handler();
            const double t1 = nowUs();
            if (inRender) insideRender += t1 - t0;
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
    // Start: level 1, stage 1, the first load. The stall at Start is the
    // press's handler itself, measured around it; the meter then watches the
    // first 300 ms of play after it (the first frames, the first ticks).
    const double start0 = nowUs(), startCpu0 = threadCpuUs();
    s.ImageMouseDown(1);
    s.ImageMouseUp(1);
    const StallMeter::Stall startStall{(nowUs() - start0) / 1e3, (threadCpuUs() - startCpu0) / 1e3,
                                       "the Start press"};
    stall.start();
    run(300);
    const StallMeter::Stall afterStart = stall.stop();
    for (auto& p : probes) p.longestLoad = 0, p.loads = 0;
    game.TankMode = kOn;  // the enemy cars pass through: the game runs on without crashes

    // The player steers: a key of the four every 150-600 ms, through the
    // window's key handler, and the tank keeps fuel.
    std::mt19937 random(29);
    QTimer steer;
    steer.setSingleShot(true);
    QObject::connect(&steer, &QTimer::timeout, [&] {
        noteRan("a steering key");
        s.Form_KeyDown(KeyCodes[random() % 4], 0);
        game.FuelLevel = 109;
        steer.start(150 + static_cast<int>(random() % 450));
    });
    steer.start(150);

    // --- frames in the game as it plays -----------------------------------
    std::vector<Tick> ticks;
    std::vector<double> repaints;
    app.repaints = &repaints;
    Tick current;
    double stepAt = 0;
    {
        s.onFrameStep = [&](Main_Screen::FrameStep step) {
            const double n = nowUs();
            switch (step) {
                case Main_Screen::FrameStep::Compose:
                    break;
                case Main_Screen::FrameStep::Show:
                    current.compose += n - stepAt;
                    break;
                case Main_Screen::FrameStep::Yield:
                    // After a composition: the frame onto the windows.
                    if (stepAt > 0 && current.compose > 0 && current.show == 0)
                        current.show = n - stepAt;
                    break;
                case Main_Screen::FrameStep::Yielded:
                    current.yields += n - stepAt;
                    break;
            }
            stepAt = n;
        };
        Probe& render = probes[0];
        render.timer->onTimer = [&] {
            noteRan("render");
            current = {};
            stepAt = 0;
            repaints.clear();
            insideRender = 0;
            const uint32_t loads = s.vars.loadCount;
            const double t0 = nowUs(), c0 = threadCpuUs();
            inRender = true;
            render.handler();
            inRender = false;
            current.wall = nowUs() - t0;
            current.cpu = threadCpuUs() - c0;
            current.inside = insideRender;
            for (double r : repaints) current.repaint += r;
            // A tick that ran a load or a stage's end is not a frame.
            if (s.vars.loadCount == loads && current.compose > 0) ticks.push_back(current);
        };
    }
    // The yardstick, between the ticks: cold after 30 ms of the game, warm at once again.
    std::vector<double> coldPair, warmPair;
    QTimer pairTimer;
    pairTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pairTimer, &QTimer::timeout, [&] {
        coldPair.push_back(memcpyPairUs());
        warmPair.push_back(memcpyPairUs());
    });
    run(500);
    pairTimer.start(30);
    run(8000);
    pairTimer.stop();
    s.onFrameStep = nullptr;
    app.repaints = nullptr;
    {
        auto part = [&](double Tick::*field) {
            std::vector<double> v;
            for (const Tick& t : ticks) v.push_back(t.*field);
            return v;
        };
        const double cold = pct(coldPair, 0.5), warm = pct(warmPair, 0.5);
        const std::vector<double> tick = part(&Tick::wall);
        const double p50 = pct(tick, 0.5);
        std::printf("\nframes on the %s path (%zu render ticks of a game that plays, 8 s)\n",
                    direct ? "direct" : "Qt", ticks.size());
        std::printf(
            "  memcpy pair %zu + %zu B     cold p50 %7.1f us   warm (at once again) p50 %7.1f "
            "us\n",
            kViewBytes, kRadarBytes, cold, warm);
        std::printf(
            "  render tick                p50 %7.1f us  = %4.2f x cold pair  = %4.2f x warm pair"
            "   p99 %7.1f us  (UI CPU p50 %.1f us)\n",
            p50, p50 / cold, p50 / warm, pct(tick, 0.99), pct(part(&Tick::cpu), 0.5));
        std::printf("  its parts, p50 (p99):\n");
        std::printf("    composition                  %7.1f us (%7.1f)\n",
                    pct(part(&Tick::compose), 0.5), pct(part(&Tick::compose), 0.99));
        std::printf("    the frame onto the windows   %7.1f us (%7.1f)%s\n",
                    pct(part(&Tick::show), 0.5), pct(part(&Tick::show), 0.99),
                    direct ? "  the two puts and their flush"
                           : "  the copy into each window's store and its update request");
        std::printf("    the yields                   %7.1f us (%7.1f)\n",
                    pct(part(&Tick::yields), 0.5), pct(part(&Tick::yields), 0.99));
        std::printf(
            "      of which other handlers    %7.1f us (%7.1f)  (player, enemies, game state "
            "when due)\n",
            pct(part(&Tick::inside), 0.5), pct(part(&Tick::inside), 0.99));
        std::printf(
            "      of which Qt repaints       %7.1f us (%7.1f)  (paint and flush of the "
            "window%s)\n",
            pct(part(&Tick::repaint), 0.5), pct(part(&Tick::repaint), 0.99),
            direct ? ": the labels only" : ": the track view and the radar");
        std::vector<double> own;
        for (const Tick& t : ticks) own.push_back(t.wall - t.inside);
        std::printf(
            "  render tick less the other handlers p50 %7.1f us  = %4.2f x cold pair  = %4.2f x "
            "warm pair\n",
            pct(own, 0.5), pct(own, 0.5) / cold, pct(own, 0.5) / warm);
    }
    if (framesOnly) {
        steer.stop();
        s.stop_game();
        s.Game_Loop.setEnabled(false);
        CloseSound();
        return 0;
    }
    probes[0].timer->onTimer = [&p = probes[0], &record] {
        noteRan("render");
        const double t0 = nowUs();
        p.handler();
        const double t1 = nowUs();
        if (!record) return;
        if (p.last >= 0) p.intervals.push_back(t0 - p.last);
        p.last = t0;
        p.durations.push_back(t1 - t0);
    };

    // --- a running game: every timer with its handler --------------------
    record = true;
    {
        CpuSpan span;
        run(10000);
        span.print("running game, steered (10 s)");
    }
    record = false;
    steer.stop();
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
            noteRan("Load_Stage_Data");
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
        noteRan("PlaySong");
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
        StallMeter::Stall m;
        for (const auto& x : v)
            if (x.ms > m.ms) m = x;
        return m;
    };
    auto stallLine = [](const char* what, const StallMeter::Stall& st) {
        std::printf("  %-38s %6.1f   %6.1f     %s\n", what, st.ms, st.cpuMs,
                    st.in.empty() ? "-" : st.in.c_str());
    };
    std::printf(
        "\nlongest UI-thread stall (ms, 1 ms meter)    wall   its UI CPU  handlers that ran in "
        "it\n");
    stallLine("Start: its handler (title song playing)", startStall);
    stallLine("the first 300 ms of play after it", afterStart);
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
