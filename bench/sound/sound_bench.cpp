// Start-up cost of the sound: loading and converting the nine effects, and
// starting the title song (the soundfont is read again for every song).
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

#include "game/sound/sound.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace {

// A path inside the game folder fixed at build time by VD_GAME_DIR.
std::string gameFile(const char* name) {
    return platform::joinPath(VD_GAME_DIR, name);
}

// Unloads every slot of WaveTable, whether filled or not, so the next pass loads into an emptied
// table.
void unloadAll() {
    for (size_t slot = 0; slot < vindrel::WaveTable.size(); ++slot)
        vindrel::dwsUnloadLoadWave(static_cast<int16_t>(slot));
}

// Opens the sound once for the whole benchmark. When it does not open, the benchmark is marked
// skipped and its timing loop does not run.
void openToolkit(benchmark::State& state) {
    vindrel::OpenSound();
    if (!platform::soundtest::isOpen()) state.SkipWithError("the sound toolkit did not open");
}

void BM_LoadEffectsAndStartSong(benchmark::State& state) {
    openToolkit(state);
    for (auto _ : state) {
        vindrel::InitWaveTable();
        // Effects are numbered 1 to 9, both in SoundIds and in kEffectFiles.
        for (int n = 1; n <= 9; ++n)
            vindrel::SoundIds[n] = vindrel::dwsLoadWave(gameFile(vindrel::kEffectFiles[n]));
        vindrel::PlaySong(gameFile("\\intro_vd.mid"), 0);
        // The check and the clean-up are left out of the time, so each pass measures only the
        // loads and the song start.
        state.PauseTiming();
        // Fewer than nine loaded waves marks the run as failed instead of timing a partial load.
        if (vindrel::WavesLoaded != 9) state.SkipWithError("an effect did not load");
        vindrel::dws_MClear();
        unloadAll();
        state.ResumeTiming();
    }
    vindrel::CloseSound();
}
BENCHMARK(BM_LoadEffectsAndStartSong)->Unit(benchmark::kMillisecond);

// The same loads without the song; the difference from the benchmark above is the cost of starting
// the song.
void BM_LoadEffects(benchmark::State& state) {
    openToolkit(state);
    for (auto _ : state) {
        vindrel::InitWaveTable();
        for (int n = 1; n <= 9; ++n)
            vindrel::SoundIds[n] = vindrel::dwsLoadWave(gameFile(vindrel::kEffectFiles[n]));
        state.PauseTiming();
        unloadAll();
        state.ResumeTiming();
    }
    vindrel::CloseSound();
}
BENCHMARK(BM_LoadEffects)->Unit(benchmark::kMillisecond);

// Open and close with nothing loaded, the fixed cost each of the other two pays once.
void BM_OpenAndCloseSound(benchmark::State& state) {
    for (auto _ : state) {
        vindrel::OpenSound();
        vindrel::CloseSound();
    }
}
BENCHMARK(BM_OpenAndCloseSound)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Without sound hardware the dummy driver is used, but a driver the caller already set is
    // kept.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Any message box is printed to stderr and answered OK, so no run waits for a player.
    platform::setMsgBoxHandler([](const platform::MsgBoxRequest& box) {
        std::fprintf(stderr, "box: %s\n", box.prompt.toLocal8Bit().constData());
        return static_cast<int>(platform::vbOK);
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
