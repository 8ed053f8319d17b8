// A new game, the level and stage loads, and the switching of the game timers.

#include "game/engine/engine_hooks.h"
#include "game/engine/level_file.h"
#include "game/engine/main_screen.h"
#include "game/sound/sound.h"
#include "game/sound/sound_switches.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"

namespace vindrel {

// The one set of hooks; each member stays empty until another part assigns it, and callHook skips
// empty ones.
EngineHooks hooks;

namespace {

// The first road cell from the bottom row up, each row from the left.
bool enemyStartCell(int16_t& column, int16_t& row) {
    // Bottom row first, left to right within a row; returns false and leaves both outputs
    // untouched when the track has no kRoad cell.
    for (int r = kTrackRows - 1; r >= 0; --r)
        for (int c = 0; c < kTrackColumns; ++c)
            if (game.TrackGrid[c][r].CellType == kRoad) {
                column = static_cast<int16_t>(c);
                row = static_cast<int16_t>(r);
                return true;
            }
    return false;
}

// Interval 48 gives class 3, 55 gives 1, 62 gives 0, and any other, such as the snail interval
// 140, gives 2.
int16_t speedClassOf(int16_t interval) {
    switch (interval) {
        case 48:
            return 3;
        case 55:
            return 1;
        case 62:
            return 0;
        default:
            return 2;
    }
}

}  // namespace

void Main_Screen::init_game() {
    platform::DoEvents();
    game.DoubleScore = 0;
    vars.GameWon = 0;
    game.TankMode = game.NuclearMode = game.SnailMode = game.JeepMode = 0;
    game.FlagsTaken = 0;
    game.ExtraCarStep = 1;
    game.GameOver = 0;
    game.LevelPending = 0;
    game.CurrentLevel = 1;
    game.CurrentStage = 1;
    game.CarsLeft = 5;
    game.Score = 0;
    vars.Restored = 0;
    // Restored is cleared first, so any nonzero value afterwards comes from the RestoreGame call.
    RestoreGame();
    score_label->setCaption(numberText(game.Score));
    car_label->setCaption(twoDigits(game.CarsLeft));
    platform::SystemParametersInfoA(platform::SPI_SETKEYBOARDSPEED, 31, nullptr, 0);
    platform::SystemParametersInfoA(platform::SPI_SETKEYBOARDDELAY, 0, nullptr, 0);
    game.CarCrashed = 0;
    Load_Level_Data();
    // Saved flags are reapplied only when the track loaded; clearing Restored keeps later
    // whole-level loads from reapplying the save.
    if (vars.Restored != 0) {
        if (!vars.LevelUnreadable) restoreSavedFlags();
        vars.Restored = 0;
    }
}

void Main_Screen::restoreSavedFlags() {
    const SaveRecord& s = vars.saveRecord;
    game.LastFlagIndex = s.LastFlagIndex;
    game.FlagsLeft = s.FlagsLeft;
    game.FlagsTaken = s.FlagsTaken;
    game.DoubleScore = s.DoubleScore;
    SpriteForm& sf = sprite_form();
    // Copies entries 0 through LastFlagIndex, capped at kMaxFlags; a LastFlagIndex of 4 copies
    // five entries, and a negative one copies none.
    for (int i = 0; i <= game.LastFlagIndex && i < kMaxFlags; ++i) game.FlagList[i] = s.FlagList[i];
    // hero_buffer is filled with greytile and then stamped over each taken flag's cell in the
    // track bitmap.
    platform::BitBlt(sf.hero_buffer, 0, 0, kCellSize, kCellSize, sf.greytile, 0, 0,
                     platform::SRCCOPY);
    for (int i = 0; i <= game.LastFlagIndex && i < kMaxFlags; ++i) {
        const FlagEntry& f = game.FlagList[i];
        if (f.Taken != kOn) continue;
        platform::BitBlt(Entire_Track().track_bitmap, f.CellX * kCellSize, f.CellY * kCellSize,
                         kCellSize, kCellSize, sf.hero_buffer, 0, 0, platform::SRCCOPY);
        update_view();
    }
}

void Main_Screen::Load_Level_Data() {
    loadStage(true);
}

void Main_Screen::Load_Stage_Data() {
    loadStage(false);
}

void Main_Screen::loadStage(bool wholeLevel) {
    ++vars.loadCount;
    SpriteForm& sf = sprite_form();
    // Any load leaves the game unpaused, with the pause image back on button 5.
    if (vars.Paused != 0) {
        Image[5]->setPicture(sf.Pause_Button.image());
        vars.Paused = 0;
    }
    setKeyPreview(true);
    dws_DClear();
    dws_MClear();
    const LevelRecord& level = LevelTable[game.CurrentLevel];
    game.EnemyCount = level.EnemyCount;
    setAutoRedraw(false, false);
    game.DoubleScore = 0;
    game.StunActive = 0;
    game.FlagsTaken = 0;
    flagstatus->setCaption(QString());
    for (int i = 0; i <= 9; ++i) game.EnemyStunned[i] = 0;
    car_label->setCaption(twoDigits(game.CarsLeft));

    vars.CurrentX = vars.CurrentY = 0;
    game.HeroX = game.HeroY = 0;
    game.LastHeroX = game.LastHeroY = 0;
    vars.LastCellX = vars.LastCellY = 0;
    game.ScrollX = game.ScrollY = 0;
    game.HeroDirection = kLeft;
    init_track_array_path();
    sf.radar_screen_main.setPicture(sf.radar_screen.image());
    game.LevelFilePath = levelFilePath(game.CurrentLevel);
    levelstatus->setCaption(QString::number(game.CurrentLevel));
    // A whole-level load of a level with no enemy cars shows B instead of the stage number.
    stagestatus->setCaption(wholeLevel && level.EnemyCount == 0
                                ? QStringLiteral("B")
                                : QString::number(game.CurrentStage));
    // On an unreadable track the load stops here: GameRunning is not set and this call switches no
    // timer on.
    vars.LevelUnreadable = !DrawTrackBitmap();
    if (vars.LevelUnreadable) return;

    if (wholeLevel && vars.Restored != 0) restoreSavedFlags();

    int16_t startColumn = 0, startRow = 0;
    for (int i = 0; i < game.EnemyCount; ++i) {
        EnemyCar& car = game.Enemies[i];
        car.Direction = kLeft;
        // A track without a road cell leaves each car on the cell it had.
        if (enemyStartCell(startColumn, startRow)) {
            // The scan's result does not change between cars, so every car starts on the same
            // cell.
            car.CellX = startColumn;
            car.CellY = startRow;
        }
        car.X = static_cast<int16_t>(car.CellX * kCellSize);
        car.Y = static_cast<int16_t>(car.CellY * kCellSize);
        // Snail mode forces 140; otherwise the stage picks the level's interval, with stage 3 and
        // above using Interval3. It is set inside the loop, so with no enemy cars the timer and
        // EnemyInterval keep their previous values and the speed class below comes from them.
        const int16_t interval = game.SnailMode != 0      ? int16_t{140}
                                 : game.CurrentStage == 1 ? level.Interval1
                                 : game.CurrentStage == 2 ? level.Interval2
                                                          : level.Interval3;
        enemycar_timer.setInterval(interval);
        game.EnemyInterval = interval;
    }
    game.EnemySpeedClass = speedClassOf(game.EnemyInterval);

    game.GameRunning = kOn;
    game.CarCrashed = 0;
    update_view();
    // Only a whole-level load resets FlagsLeft, to LastFlagIndex + 1; this replaces the count
    // restoreSavedFlags set above, and when called from init_game its second restoreSavedFlags
    // call puts the saved count back.
    if (wholeLevel) game.FlagsLeft = static_cast<int16_t>(game.LastFlagIndex + 1);
    vars.LastCellX = vars.CurrentX;
    vars.LastCellY = vars.CurrentY;
    game.LastHeroX = game.HeroX;
    game.LastHeroY = game.HeroY;

    // Full fuel is 109, the right end of the gauge; the 87-pixel bar from x 22 covers columns 22
    // through 108.
    game.FuelLevel = 109;
    platform::BitBlt(*Panel3D1, 22, 338, 87, 4, sf.FUELBAR, 0, 0, platform::SRCCOPY);

    // Timer2 stays off in nuclear mode, as in Resume_game.
    Game_Loop.setEnabled(true);
    Hitime2.setInterval(37);
    Hitime2.setEnabled(true);
    Hitime1.setEnabled(true);
    if (MusicEnabled != 0 && SoundAvailable != 0)
        PlaySong(platform::joinPath(platform::appPath(), LevelSongFile(level.FileName)), 0);
    enemycar_timer.setEnabled(true);
    Timer2.setEnabled(game.NuclearMode == 0);
    // Each untaken flag gets a 5-by-5 mark on the radar at its cell times kRadarCell.
    for (int i = 0; i <= game.LastFlagIndex && i < kMaxFlags; ++i) {
        const FlagEntry& f = game.FlagList[i];
        if (f.Taken == 0)
            platform::BitBlt(sf.radar_screen_main, f.CellX * kRadarCell, f.CellY * kRadarCell, 5, 5,
                             sf.rad_flag, 0, 0, platform::SRCCOPY);
    }
    platform::DoEvents();
}

// Beyond stop_game this also stops Game_Loop and clears the running and pending flags, then blanks
// the radar and shows the intro picture.
void Main_Screen::stopUnplayableGame() {
    dws_DClear();
    dws_MClear();
    Game_Loop.setEnabled(false);
    stop_game();
    game.GameRunning = 0;
    game.GameOver = 0;
    game.LevelPending = 0;
    game.CarCrashed = 0;
    radar_screen->cls();
    Picture1->setPicture(sprite_form().intro_picture.image());
    Picture1->cls();
}

void Main_Screen::stop_game() {
    // Switches off four timers; Game_Loop keeps its state, unlike in pause_game.
    Hitime2.setEnabled(false);
    Hitime1.setEnabled(false);
    enemycar_timer.setEnabled(false);
    Timer2.setEnabled(false);
}

void Main_Screen::pause_game() {
    Hitime2.setEnabled(false);
    Hitime1.setEnabled(false);
    Game_Loop.setEnabled(false);
    enemycar_timer.setEnabled(false);
    Timer2.setEnabled(false);
}

void Main_Screen::Resume_game() {
    // A resume while a stage's fuel bonus is counted waits for the count: the
    // load that follows it switches the timers on.
    if (vars.FuelBonusRunning) return;
    Hitime2.setEnabled(true);
    Hitime1.setEnabled(true);
    Game_Loop.setEnabled(true);
    enemycar_timer.setEnabled(true);
    if (game.NuclearMode == 0) Timer2.setEnabled(true);
}

}  // namespace vindrel
