// The saved game: asking, writing the record, offering it at a new game.

#include "game/engine/saved_game.h"

#include <algorithm>

#include "game/engine/level_file.h"
#include "game/frontend/data_folder.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace vindrel {

std::vector<uint8_t> packSaveRecord(const SaveRecord& r) {
    platform::RecordWriter w;
    w.i32(r.Score);
    w.i16(r.Level);
    w.i16(r.Stage);
    w.i16(r.Cars);
    w.i32(r.ExtraCarStep);
    for (const FlagEntry& f : r.FlagList) {
        w.i16(f.CellX);
        w.i16(f.CellY);
        w.i16(f.CellType);
        w.i16(f.Taken);
    }
    w.i16(r.LastFlagIndex);
    w.i16(r.FlagsLeft);
    w.i16(r.FlagsTaken);
    w.i16(r.DoubleScore);
    return w.bytes();
}

SaveRecord unpackSaveRecord(const std::vector<uint8_t>& bytes) {
    platform::RecordReader in(bytes);
    SaveRecord r;
    r.Score = in.i32();
    r.Level = in.i16();
    r.Stage = in.i16();
    r.Cars = in.i16();
    r.ExtraCarStep = in.i32();
    for (FlagEntry& f : r.FlagList) {
        f.CellX = in.i16();
        f.CellY = in.i16();
        f.CellType = in.i16();
        f.Taken = in.i16();
    }
    r.LastFlagIndex = in.i16();
    r.FlagsLeft = in.i16();
    r.FlagsTaken = in.i16();
    r.DoubleScore = in.i16();
    return r;
}

namespace {

int untakenFlags(const SaveRecord& r) {
    int untaken = 0;
    for (int i = 0; i <= r.LastFlagIndex; ++i) untaken += r.FlagList[i].Taken == 0 ? 1 : 0;
    return untaken;
}

}  // namespace

int32_t mostCars(int32_t extraCarStep) {
    // A game starts with 5 cars at step 1, and each extra car comes with one
    // step; the cheat code raises the cars to 9 at most. So the cars never
    // pass the step plus 8, nor the largest count play keeps.
    return static_cast<int32_t>(std::min<int64_t>(kMostCars, int64_t{extraCarStep} + 8));
}

bool saveRecordUsable(const SaveRecord& r) {
    auto within = [](int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; };
    if (!within(r.Level, 1, kLastLevel) || !within(r.Stage, 1, 3) ||
        !within(r.Cars, 1, mostCars(r.ExtraCarStep)))
        return false;
    // Every track the game plays has a flag, so a saved stage has one too.
    if (!within(r.LastFlagIndex, 0, kMaxFlags - 1)) return false;
    // Each flag on the track, a flag or the special flag, taken or not: a
    // flag the car cannot reach would never let the stage end.
    int taken = 0;
    for (int i = 0; i <= r.LastFlagIndex; ++i) {
        const FlagEntry& f = r.FlagList[i];
        if (!within(f.CellX, 0, kTrackColumns - 1) || !within(f.CellY, 0, kTrackRows - 1) ||
            (f.CellType != kFlag && f.CellType != kSpecialFlag) || (f.Taken != 0 && f.Taken != kOn))
            return false;
        taken += f.Taken == kOn ? 1 : 0;
    }
    // A save in the middle of a flag's taking holds the flag taken and not
    // yet counted, so one flag more may be left than the list shows.
    if (!within(r.FlagsLeft, 0, untakenFlags(r) + 1) || !within(r.FlagsTaken, 0, taken) ||
        (r.DoubleScore != 0 && r.DoubleScore != kOn))
        return false;
    // Each flag and each fuel column is followed by the extra-car check, so
    // the score always lies below the next extra car and at or above the last.
    return r.Score >= 0 && r.ExtraCarStep >= 1 && !extraCarDue(r.Score, r.ExtraCarStep) &&
           extraCarDue(r.Score, r.ExtraCarStep - 1);
}

bool savedFlagsFitTrack(const SaveRecord& r, const Grid<TileCell>& track) {
    // The saved list is always the list the level reader made from the
    // level's track (a save or a restore copies it whole, a crash keeps it),
    // with the taken marks its own. Any order is accepted: the car takes a
    // flag by its cell.
    const std::vector<FlagEntry> listed = listedFlags(track);
    if (r.LastFlagIndex + 1 != static_cast<int>(listed.size())) return false;
    std::vector<bool> matched(listed.size(), false);
    for (int i = 0; i <= r.LastFlagIndex; ++i) {
        const FlagEntry& f = r.FlagList[i];
        bool found = false;
        for (size_t k = 0; k < listed.size() && !found; ++k) {
            if (matched[k] || listed[k].CellX != f.CellX || listed[k].CellY != f.CellY ||
                listed[k].CellType != f.CellType)
                continue;
            matched[k] = found = true;
        }
        if (!found) return false;
    }
    return true;
}

std::string saveGamePath() {
    return platform::joinPath(DataFolder, "\\savegame.vd");
}

std::string damagedSaveGamePath() {
    return platform::joinPath(DataFolder, "\\savegame.bad");
}

void fillSaveRecord(SaveRecord& r, const GameState& g) {
    r.Score = g.Score;
    r.Level = g.CurrentLevel;
    r.Stage = g.CurrentStage;
    r.Cars = g.CarsLeft;
    r.ExtraCarStep = g.ExtraCarStep;
    r.LastFlagIndex = g.LastFlagIndex;
    r.FlagsLeft = g.FlagsLeft;
    r.FlagsTaken = g.FlagsTaken;
    r.DoubleScore = g.DoubleScore;
    // Only the stage's flags are refreshed; the entries after them keep what
    // the record held.
    const int last = std::min<int>(g.LastFlagIndex, kMaxFlags - 1);
    for (int i = 0; i <= last; ++i) r.FlagList[i] = g.FlagList[i];
}

namespace savedgame {

void SaveGame(GameState& g, ScreenVars& vars) {
    // No data folder: the start-up said that nothing is kept, so nothing is
    // offered to be.
    if (DataFolder.empty()) return;
    if (platform::MsgBox(QStringLiteral("Do You Want to Save Current Game?"), platform::vbYesNo,
                         QStringLiteral("Save Game")) != platform::vbYes)
        return;
    SaveRecord& r = vars.saveRecord;
    fillSaveRecord(r, g);
    // A save that cannot be written is not passed over in silence: the player
    // said Yes and would otherwise believe the game kept.
    // Written whole beside the old file and renamed over it: a failed save
    // leaves the previous one, and a link in its place is never followed.
    if (!platform::replaceRecord(saveGamePath(), 1, packSaveRecord(r)))
        platform::MsgBox(QStringLiteral("The game could not be saved in ") +
                             QString::fromStdString(saveGamePath()) + QStringLiteral("."),
                         platform::vbOKOnly | platform::vbExclamation, QStringLiteral("Save Game"));
}

namespace {

// A damaged saved game is never offered. It is put aside as "savegame.bad"
// (replacing an earlier one), or deleted when that fails, before the player is
// told, so the next new game does not meet it again.
void refuseDamaged(const std::string& path) {
    if (!platform::renameFile(path, damagedSaveGamePath())) platform::deleteFile(path);
    platform::MsgBox(QStringLiteral("The saved game is damaged and cannot be restored.\r"
                                    "A new game starts at level 1."),
                     platform::vbOKOnly | platform::vbExclamation, QStringLiteral("Restore Game"));
}

void tellUnreadable(const std::string& path) {
    platform::MsgBox(QStringLiteral("The saved game %1 cannot be read.\r"
                                    "A new game starts at level 1.")
                         .arg(QString::fromStdString(path)),
                     platform::vbOKOnly | platform::vbExclamation, QStringLiteral("Restore Game"));
}

// A game saved while a finished stage's fuel bonus was counted holds that
// stage with no flag left: it goes on where the stage end would have led,
// the next stage or the next level, with that stage's own fresh flags.
void continueAfterFinishedStage(GameState& g, ScreenVars& vars) {
    const bool bonusLevel = LevelTable[g.CurrentLevel].EnemyCount == 0;
    if (!bonusLevel && g.CurrentStage < 3) {
        ++g.CurrentStage;
    } else if (g.CurrentLevel < kLastLevel) {
        ++g.CurrentLevel;
        g.CurrentStage = 1;
    }  // else the last stage of all is played again
    g.FlagsTaken = 0;
    g.DoubleScore = 0;
    vars.Restored = 0;
}

}  // namespace

void RestoreGame(GameState& g, ScreenVars& vars) {
    if (DataFolder.empty()) return;
    const std::string path = saveGamePath();
    if (!platform::fileExists(path)) return;
    const platform::ReadResult file = platform::readFileBounded(path, kSaveRecordLength);
    // A file the player may not read is not damaged: it stays as it is, to be
    // offered again once it can be read.
    if (file.status == platform::ReadStatus::Unreadable) return tellUnreadable(path);
    // Gone, or no longer a file, since it was looked for: no saved game.
    if (file.status != platform::ReadStatus::Ok) return;
    if (file.bytes.size() < static_cast<size_t>(kSaveRecordLength)) return refuseDamaged(path);
    SaveRecord read = unpackSaveRecord(file.bytes);
    if (!saveRecordUsable(read)) return refuseDamaged(path);
    // A level file that cannot be read whole is the level load's to report;
    // the saved game is not blamed for it.
    const auto level = platform::readFileHead(levelFilePath(read.Level), kLevelFileSize);
    if (level && level->size() == static_cast<size_t>(kLevelFileSize) &&
        !savedFlagsFitTrack(read, decodeTrack(*level)))
        return refuseDamaged(path);
    // A flag taken but not yet counted when the game was saved counts as done.
    read.FlagsLeft = static_cast<int16_t>(std::min<int>(read.FlagsLeft, untakenFlags(read)));
    // The record is taken before the question, whatever the answer.
    SaveRecord& r = vars.saveRecord;
    r = read;
    const QString prompt = QStringLiteral("Do You Want to Restore Game?\rLevel:") +
                           numberText(r.Level) + QStringLiteral(" Stage:") + numberText(r.Stage) +
                           QStringLiteral(" Score:") + numberText(r.Score);
    const int answer = platform::MsgBox(prompt, platform::vbYesNo, QStringLiteral("Restore Game"));
    if (answer == platform::vbYes) {
        g.Score = r.Score;
        g.CurrentLevel = r.Level;
        g.CurrentStage = r.Stage;
        g.CarsLeft = r.Cars;
        g.ExtraCarStep = r.ExtraCarStep;
        g.LastFlagIndex = r.LastFlagIndex;
        g.FlagsLeft = r.FlagsLeft;
        g.FlagsTaken = r.FlagsTaken;
        g.DoubleScore = r.DoubleScore;
        vars.Restored = kOn;
        if (r.FlagsLeft == 0 && r.LastFlagIndex >= 0) continueAfterFinishedStage(g, vars);
        // The file stays: the same game is offered until declined or replaced.
    } else if (answer == platform::vbNo) {
        platform::deleteFile(path);
    }
}

}  // namespace savedgame

void Main_Screen::SaveGame() {
    savedgame::SaveGame(game, vars);
}

void Main_Screen::RestoreGame() {
    savedgame::RestoreGame(game, vars);
}

}  // namespace vindrel
