// One frame with three enemy cars on the playing screen shown on an X display
// (bench/run_benchmarks.sh starts Xvfb), against two plain copies of a
// 500 x 400 frame of 32-bit pixels measured in the same run: update_view
// whole (composition, the frame onto the window, the yield), then its parts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/engine/main_screen.h"
#include "platform/clock.h"

namespace {

vindrel::Main_Screen* screen = nullptr;

void BM_UpdateView(benchmark::State& state) {
    using namespace vindrel;
    game.GameRunning = kOn;
    game.ScrollX = 250;
    game.ScrollY = 400;
    game.HeroX = 500;
    game.HeroY = 600;
    game.HeroDirection = kLeft;
    game.EnemyCount = 3;
    game.Enemies[0] = {10, 12, 520, 610, kDown, 0, 0};
    game.Enemies[1] = {8, 10, 400, 500, kUp, 0, 0};
    game.Enemies[2] = {12, 14, 600, 700, kRight, 0, 0};
    game.LastFlagIndex = 10;
    for (auto _ : state) screen->update_view();
}
BENCHMARK(BM_UpdateView);

void BM_TwoFrameMemcpys(benchmark::State& state) {
    const size_t bytes = 500 * 400 * 4;
    std::vector<uint8_t> a(bytes, 1), b(bytes), c(bytes);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        std::memcpy(c.data(), b.data(), bytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TwoFrameMemcpys);

// The composition alone, off screen.
void BM_ComposeFrame(benchmark::State& state) {
    for (auto _ : state) screen->composeFrame();
}
BENCHMARK(BM_ComposeFrame);

// The finished frame and radar handed over to the window.
void BM_ShowFrame(benchmark::State& state) {
    for (auto _ : state) screen->showFrame();
}
BENCHMARK(BM_ShowFrame);

// The yield that ends every frame, alone.
void BM_Yield(benchmark::State& state) {
    for (auto _ : state) platform::DoEvents();
}
BENCHMARK(BM_Yield);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::puts("SKIPPED: no X display (bench/run_benchmarks.sh starts Xvfb)");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    vindrel::sprite_form().load();
    vindrel::Main_Screen s;
    s.Form_Load();
    s.show();
    for (int i = 0; i < 200; ++i) platform::WaitEvents(5);  // shown and exposed
    // Frozen time: the yield at the end of a frame then costs what an idle
    // event loop costs.
    platform::virtualclock::enable();
    screen = &s;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
