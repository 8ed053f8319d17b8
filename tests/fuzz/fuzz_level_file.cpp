// The level reader on any file: a short or unreadable one, or one whose track
// cannot be played, is refused with one message and never played; a played
// one has road under the car's start and a flag list that stays inside the
// track and within its eleven entries.
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_qt.h"
#include "game/engine/main_screen.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace {
vindrel::Main_Screen* screen = nullptr;
std::string levelPath;
int boxes = 0;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::startQt(argc, argv);
    static QTemporaryDir dir;
    levelPath = dir.filePath(QStringLiteral("level.dat")).toStdString();
    vindrel::fillLevelTable();
    platform::setMsgBoxHandler([](const platform::MsgBoxRequest&) {
        ++boxes;
        return platform::vbOK;
    });
    screen = new vindrel::Main_Screen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vindrel;
    const std::vector<uint8_t> bytes(data, data + size);
    FUZZ_CHECK(platform::replaceFile(levelPath, bytes));
    game = GameState{};
    game.LevelFilePath = levelPath;
    game.GameRunning = kOn;
    // The first byte also picks a restart after a crash, which keeps a list.
    const bool restart = size > 0 && (data[0] & 1) != 0;
    game.CarCrashed = restart ? kOn : int16_t{0};
    game.EnemyCount = size > 0 && (data[0] & 2) != 0 ? 2 : 0;
    if (restart) {
        game.LastFlagIndex = static_cast<int16_t>(data[0] % 12 - 1);
        for (int i = 0; i <= game.LastFlagIndex; ++i)
            game.FlagList[i] = {static_cast<int16_t>(i), 0, kFlag, (i & 1) ? kOn : int16_t{0}};
    }
    boxes = 0;
    const bool read = screen->DrawTrackBitmap();
    FUZZ_CHECK(size >= 2880 || !read);
    if (!read) {
        FUZZ_CHECK(boxes == 1);
        FUZZ_CHECK(game.GameRunning == 0);
        FUZZ_CHECK(!screen->Game_Loop.enabled() && !screen->Hitime1.enabled());
        return 0;
    }
    FUZZ_CHECK(boxes <= 1);  // only the warning of more than eleven flags
    FUZZ_CHECK(game.TrackGrid[0][0].CellType == kRoad);
    FUZZ_CHECK(game.LastFlagIndex >= (restart ? -1 : 0) && game.LastFlagIndex < kMaxFlags);
    for (int i = 0; i <= game.LastFlagIndex; ++i) {
        const FlagEntry& f = game.FlagList[i];
        FUZZ_CHECK(f.CellX >= 0 && f.CellX < kTrackColumns && f.CellY >= 0 && f.CellY < kTrackRows);
    }
    return 0;
}
