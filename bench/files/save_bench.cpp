// A save on the real path (the question answered Yes, the record written
// beside the old file, synced and renamed over it) over an old file of the
// record's size and over one of 3 GiB (sparse): both take the same time.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <filesystem>

#include "game/controls/control_settings.h"
#include "game/engine/saved_game.h"
#include "game/frontend/data_folder.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace {

constexpr uintmax_t kHuge = 3ull << 30;

// Puts an old file of `size` bytes (sparse beyond its first bytes) in place.
bool oldFile(const std::string& path, uintmax_t size, benchmark::State& state) {
    if (!platform::replaceFile(path, std::vector<uint8_t>(200, 0))) {
        state.SkipWithError("the data folder cannot be written");
        return false;
    }
    std::error_code ec;
    std::filesystem::resize_file(path, size, ec);
    if (ec) state.SkipWithError("no sparse file of that size here");
    return !ec;
}

void BM_SaveGame(benchmark::State& state) {
    QTemporaryDir dir;
    vindrel::DataFolder = dir.path().toStdString();
    platform::setMsgBoxHandler(
        [](const platform::MsgBoxRequest&) { return static_cast<int>(platform::vbYes); });
    vindrel::GameState g;
    g.CurrentLevel = 3;
    g.CurrentStage = 2;
    vindrel::ScreenVars vars;
    const std::string path = vindrel::DataFolder + "/savegame.vd";
    const uintmax_t size = state.range(0) != 0 ? kHuge : vindrel::kSaveRecordLength;
    for (auto _ : state) {
        state.PauseTiming();
        if (!oldFile(path, size, state)) break;
        state.ResumeTiming();
        vindrel::savedgame::SaveGame(g, vars);
    }
    platform::setMsgBoxHandler({});
    vindrel::DataFolder.clear();
}
BENCHMARK(BM_SaveGame)->ArgName("huge_old_file")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveControls(benchmark::State& state) {
    QTemporaryDir dir;
    vindrel::DataFolder = dir.path().toStdString();
    const std::string path = vindrel::controlFilePath();
    const uintmax_t size = state.range(0) != 0 ? kHuge : 162;
    for (auto _ : state) {
        state.PauseTiming();
        if (!oldFile(path, size, state)) break;
        state.ResumeTiming();
        if (!vindrel::SaveControls("Left Arrow", "Right Arrow", "Up Arrow", "Down Arrow", 0))
            state.SkipWithError("the controls were not saved");
    }
    vindrel::DataFolder.clear();
}
BENCHMARK(BM_SaveControls)->ArgName("huge_old_file")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
