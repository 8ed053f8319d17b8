// One frame's composition with three enemy cars, against two plain copies of
// a 500 x 400 frame of 32-bit pixels measured in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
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

// The two large copies of a frame alone: the view out of the whole-track
// picture, and the finished frame onto the window.
void BM_FrameCopies(benchmark::State& state) {
    using namespace vindrel;
    auto& sf = sprite_form();
    for (auto _ : state) {
        platform::BitBlt(sf.Picture1_work, 0, 0, 500, 400, Entire_Track().track_bitmap, 250, 400,
                         platform::SRCCOPY);
        platform::BitBlt(*screen->Picture1, 0, 0, 500, 400, sf.Picture1_work, 0, 0,
                         platform::SRCCOPY);
    }
}
BENCHMARK(BM_FrameCopies);

// The yield that ends every frame, alone.
void BM_Yield(benchmark::State& state) {
    for (auto _ : state) platform::DoEvents();
}
BENCHMARK(BM_Yield);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Frozen time: the yield at the end of a frame then costs what an idle
    // event loop costs.
    platform::virtualclock::enable();
    vindrel::sprite_form().load();
    vindrel::Main_Screen s;
    screen = &s;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
