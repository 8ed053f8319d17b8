// The level reader: a level file into the track grid, the whole-track
// picture and the stage's flag list.

#include <QString>

#include "game/engine/main_screen.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace vindrel {

namespace {

constexpr int kRecordSize = 6;
constexpr int kLevelFileSize = kTrackColumns * kTrackRows * kRecordSize;  // 2880
constexpr int kTileColumns = 7;
constexpr int kTileRows = 9;

void reportDamagedLevel(const std::string& path, const QString& what) {
    platform::MsgBox(
        QStringLiteral("The level file %1 %2.\rThe track cannot be shown as it should be.")
            .arg(QString::fromStdString(path), what),
        platform::vbOKOnly | platform::vbExclamation, QStringLiteral("Vindrel"));
}

}  // namespace

bool Main_Screen::DrawTrackBitmap() {
    SpriteForm& sf = sprite_form();
    platform::Picture& track = Entire_Track().track_bitmap;
    game.FlagCount = 0;

    // Only what the format holds is read, and all of it is checked first, so
    // a damaged file can never leave the grid half read or the flag list
    // overfilled. A track that cannot be read is never played: on an empty
    // grid the enemy cars would start on the player's cell.
    const auto data = platform::readFileHead(game.LevelFilePath, kLevelFileSize);
    if (!data || data->size() < static_cast<size_t>(kLevelFileSize)) {
        // Stopped before the box: the box handles events, and no tick may run
        // the game on meanwhile.
        stopUnplayableGame();
        platform::MsgBox(
            QStringLiteral("The level file %1 %2.\rThe game cannot go on.")
                .arg(QString::fromStdString(game.LevelFilePath),
                     data ? QStringLiteral("is too short") : QStringLiteral("cannot be read")),
            platform::vbOKOnly | platform::vbExclamation, QStringLiteral("Vindrel"));
        return false;
    }

    platform::RecordReader in(*data);
    bool badTile = false, tooManyFlags = false;
    // A fresh list starts empty, so a track without flags never keeps the
    // previous stage's.
    if (game.CarCrashed == 0) game.LastFlagIndex = -1;
    for (int r = 0; r < kTrackRows; ++r) {
        for (int c = 0; c < kTrackColumns; ++c) {
            TileCell& cell = game.TrackGrid[c][r];
            cell.TileColumn = in.i16();
            cell.TileRow = in.i16();
            cell.CellType = in.i16();
            if (cell.CellType == kNotDrawn) continue;
            if (cell.TileColumn < 0 || cell.TileColumn >= kTileColumns || cell.TileRow < 0 ||
                cell.TileRow >= kTileRows) {
                badTile = true;  // nothing to paint from outside the tile set
            } else {
                platform::BitBlt(track, c * kCellSize, r * kCellSize, kCellSize, kCellSize,
                                 sf.bckpic, cell.TileColumn * kCellSize, cell.TileRow * kCellSize,
                                 platform::SRCCOPY);
            }
            if (game.CarCrashed == 0 && (cell.CellType == kFlag || cell.CellType == kSpecialFlag)) {
                if (game.FlagCount >= kMaxFlags) {
                    tooManyFlags = true;  // the list has room for eleven
                    continue;
                }
                game.FlagList[game.FlagCount] = {static_cast<int16_t>(c), static_cast<int16_t>(r),
                                                 cell.CellType, 0};
                ++game.FlagCount;
                game.LastFlagIndex = static_cast<int16_t>(game.FlagCount - 1);
            }
        }
    }

    // After a crash the list kept its taken flags: grey them again.
    for (int i = 0; i <= game.LastFlagIndex && i < kMaxFlags; ++i) {
        const FlagEntry& f = game.FlagList[i];
        if (f.Taken == kOn)
            platform::BitBlt(track, f.CellX * kCellSize, f.CellY * kCellSize, kCellSize, kCellSize,
                             sf.greytile, 0, 0, platform::SRCCOPY);
    }

    if (badTile)
        reportDamagedLevel(game.LevelFilePath, QStringLiteral("names a tile outside the tile set"));
    if (tooManyFlags)
        reportDamagedLevel(
            game.LevelFilePath,
            QStringLiteral("holds more than eleven flags; only the first eleven count"));
    return true;
}

}  // namespace vindrel
