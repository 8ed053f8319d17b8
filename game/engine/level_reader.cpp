// The level reader: a level file into the track grid, the whole-track
// picture and the stage's flag list.

#include <QString>

#include "game/engine/level_file.h"
#include "game/engine/main_screen.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace vindrel {

namespace {

QString faultText(TrackFault fault) {
    switch (fault) {
        case TrackFault::TileOutsideSet:
            return QStringLiteral("names a tile outside the tile set");
        case TrackFault::StartNotRoad:
            return QStringLiteral("has no road where the car starts");
        case TrackFault::NoEnemyStart:
            return QStringLiteral("has no road for the enemy cars to start on");
        case TrackFault::NoFlag:
            return QStringLiteral("holds no flag");
        case TrackFault::None:
            break;
    }
    return {};
}

}  // namespace

bool Main_Screen::DrawTrackBitmap() {
    SpriteForm& sf = sprite_form();
    platform::Picture& track = Entire_Track().track_bitmap;
    game.FlagCount = 0;

    // Only what the format holds is read, and all of it is checked before
    // anything changes, so a damaged file never leaves the grid half read or
    // the flag list overfilled. A track the game cannot play is never played:
    // on a grid read as zeros the enemy cars would start on the player's cell,
    // and a stage without a flag, or on tiles that cannot be painted, would
    // only cost cars.
    const auto data = platform::readFileHead(game.LevelFilePath, kLevelFileSize);
    QString fault;
    Grid<TileCell> grid{};
    if (!data) {
        fault = QStringLiteral("cannot be read");
    } else if (data->size() < static_cast<size_t>(kLevelFileSize)) {
        fault = QStringLiteral("is too short");
    } else {
        grid = decodeTrack(*data);
        fault = faultText(trackFault(grid, game.EnemyCount > 0));
    }
    if (!fault.isEmpty()) {
        // Stopped before the box: the box handles events, and no tick may run
        // the game on meanwhile.
        stopUnplayableGame();
        platform::MsgBox(QStringLiteral("The level file %1 %2.\rThe game cannot go on.")
                             .arg(QString::fromStdString(game.LevelFilePath), fault),
                         platform::vbOKOnly | platform::vbExclamation, QStringLiteral("Vindrel"));
        return false;
    }

    game.TrackGrid = grid;
    for (int r = 0; r < kTrackRows; ++r)
        for (int c = 0; c < kTrackColumns; ++c) {
            const TileCell& cell = grid[c][r];
            if (cell.CellType == kNotDrawn) continue;
            platform::BitBlt(track, c * kCellSize, r * kCellSize, kCellSize, kCellSize, sf.bckpic,
                             cell.TileColumn * kCellSize, cell.TileRow * kCellSize,
                             platform::SRCCOPY);
        }

    bool tooManyFlags = false;
    if (game.CarCrashed == 0) {
        const std::vector<FlagEntry> flags = listedFlags(grid, &tooManyFlags);
        for (size_t i = 0; i < flags.size(); ++i) game.FlagList[i] = flags[i];
        game.FlagCount = static_cast<int16_t>(flags.size());
        game.LastFlagIndex = static_cast<int16_t>(flags.size() - 1);
    }

    // After a crash the list kept its taken flags: grey them again.
    for (int i = 0; i <= game.LastFlagIndex && i < kMaxFlags; ++i) {
        const FlagEntry& f = game.FlagList[i];
        if (f.Taken == kOn)
            platform::BitBlt(track, f.CellX * kCellSize, f.CellY * kCellSize, kCellSize, kCellSize,
                             sf.greytile, 0, 0, platform::SRCCOPY);
    }

    if (tooManyFlags)
        platform::MsgBox(QStringLiteral("The level file %1 holds more than eleven flags; only the "
                                        "first eleven count.\rThe track cannot be shown as it "
                                        "should be.")
                             .arg(QString::fromStdString(game.LevelFilePath)),
                         platform::vbOKOnly | platform::vbExclamation, QStringLiteral("Vindrel"));
    return true;
}

}  // namespace vindrel
