// The player-car tick: trail, move, walls, scrolling, flags and score, rocks,
// skid patches, the end of a stage; and one step of the fuel gauge.

#include "game/engine/main_screen.h"
#include "game/sound/sound.h"
#include "game/sound/sound_switches.h"
#include "platform/program.h"

namespace vindrel {

namespace {

// The gauge's columns run down to this x: fuel_step treats any level below it as empty, and
// stageEnd's bonus counts down to it inclusive.
constexpr int kFuelEmptyBelow = 22;  // columns at and below 21 do not exist
constexpr int kGaugeY = 338;
constexpr int kPointsPerColumn = 29;  // 2500 / 87, rounded

bool soundOn() {
    return SoundEnabled != 0 && SoundAvailable != 0;
}

// Plays the effect in the given SoundIds slot only when sound is both enabled and available.
void effect(int slot, int16_t count = 1) {
    if (soundOn()) PlayEffect(SoundIds[slot], count);
}

}  // namespace

void Main_Screen::Hitime2_Timer() {
    // The trail is marked at the cell and heading held before this tick's 10-pixel move.
    set_track_array_path(vars.CurrentX, vars.CurrentY, game.HeroDirection);

    switch (game.HeroDirection) {
        case kDown:
            game.HeroY = static_cast<int16_t>(game.HeroY + 10);
            vars.CurrentY = cellOf(game.HeroY);
            // Each move clamps the car at the track's edge and pins the scroll at its limit on
            // that side.
            if (game.HeroY >= 1150) {
                game.HeroY = 1150;
                game.ScrollY = 800;
            }
            break;
        case kUp:
            game.HeroY = static_cast<int16_t>(game.HeroY - 10);
            vars.CurrentY = cellOf(game.HeroY);
            if (game.HeroY <= 0) {
                game.HeroY = 0;
                vars.CurrentY = 0;
                game.ScrollY = 0;
            }
            break;
        case kLeft:
            game.HeroX = static_cast<int16_t>(game.HeroX - 10);
            vars.CurrentX = cellOf(game.HeroX);
            if (game.HeroX <= 0) {
                game.HeroX = 0;
                vars.CurrentX = 0;
                game.ScrollX = 0;
            }
            break;
        case kRight:
            game.HeroX = static_cast<int16_t>(game.HeroX + 10);
            vars.CurrentX = cellOf(game.HeroX);
            if (game.HeroX >= 950) {
                game.HeroX = 950;
                game.ScrollX = 500;
            }
            break;
        default:
            break;
    }

    auto cellType = [this] { return game.TrackGrid[vars.CurrentX][vars.CurrentY].CellType; };

    // Without jeep mode, a wall cell undoes the whole move: cell, position and heading go back to
    // the values the end of the last tick recorded.
    if (cellType() == kWall && game.JeepMode == 0) {
        vars.CurrentX = vars.LastCellX;
        vars.CurrentY = vars.LastCellY;
        game.HeroX = game.LastHeroX;
        game.HeroY = game.LastHeroY;
        game.HeroDirection = vars.LastDirection;
    }

    // The view follows the car only while HeroX is between 250 and 750, keeping it 250 pixels from
    // the view's left, and snaps to a limit near either end: HeroX 260 gives 10, snapped to 0;
    // HeroX 740 gives 490, snapped to 500.
    if (game.HeroX + 200 < 950 && game.HeroX > 250) {
        game.ScrollX = static_cast<int16_t>(game.HeroX - 250);
        if (game.HeroX > 730) game.ScrollX = 500;
        if (game.HeroX < 270) game.ScrollX = 0;
    }
    // Same rule down the track: the car stays 200 pixels below the view's top while HeroY is
    // between 200 and 1000, snapping to 0 below 220 and to 800 above 980.
    if (game.HeroY + 150 < 1150 && game.HeroY > 200) {
        game.ScrollY = static_cast<int16_t>(game.HeroY - 200);
        if (game.HeroY > 980) game.ScrollY = 800;
        if (game.HeroY < 220) game.ScrollY = 0;
    }

    // True only on the first tick in a new cell, since the last cell is updated at the end of
    // every tick, so flags, rocks, wall sounds and skids act once per entry.
    auto justEntered = [this] {
        return vars.CurrentX != vars.LastCellX || vars.CurrentY != vars.LastCellY;
    };

    const int lastFlag = game.LastFlagIndex;
    for (int i = 0; i <= lastFlag && i < kMaxFlags; ++i) {
        FlagEntry& f = game.FlagList[i];
        if (f.Taken != 0 || f.CellX != vars.CurrentX || f.CellY != vars.CurrentY || !justEntered())
            continue;
        takeFlag(f);
        break;  // at most one flag a tick
    }

    // A rock only sets CarCrashed, and not in tank mode.
    if (cellType() == kRock && justEntered() && game.TankMode == 0) game.CarCrashed = kOn;
    if (cellType() == kWall && game.JeepMode != 0 && justEntered()) effect(7);
    // A skid patch drains four gauge columns at once unless nuclear mode is on.
    if (cellType() == kSkid && justEntered()) {
        effect(6);
        if (game.NuclearMode == 0)
            for (int n = 0; n < 4; ++n) fuel_step();
    }

    // These values serve both the wall undo and justEntered on the next tick.
    vars.LastCellX = vars.CurrentX;
    vars.LastCellY = vars.CurrentY;
    vars.LastDirection = game.HeroDirection;
    game.LastHeroX = game.HeroX;
    game.LastHeroY = game.HeroY;
}

void Main_Screen::takeFlag(FlagEntry& f) {
    SpriteForm& sf = sprite_form();
    effect(1);
    f.Taken = kOn;
    // The flag's cell is covered with the grey tile on the whole-track picture, through
    // hero_buffer, so the next composed frame copies the change into the shown track.
    platform::BitBlt(sf.hero_buffer, 0, 0, kCellSize, kCellSize, sf.greytile, 0, 0,
                     platform::SRCCOPY);
    platform::BitBlt(Entire_Track().track_bitmap, vars.CurrentX * kCellSize,
                     vars.CurrentY * kCellSize, kCellSize, kCellSize, sf.hero_buffer, 0, 0,
                     platform::SRCCOPY);
    update_view();
    // Once on, DoubleScore stays on for every later flag.
    if (f.CellType == kSpecialFlag) game.DoubleScore = kOn;
    ++game.FlagsTaken;
    --game.FlagsLeft;
    // Each flag is worth 100 times its order, doubled after the special flag: the third flag with
    // DoubleScore on adds 600, while the caption reads "2 x300 Pts".
    game.Score = addedPoints(game.Score, game.FlagsTaken * (game.DoubleScore != 0 ? 200 : 100));
    const QString points = numberText(game.FlagsTaken * 100) + QStringLiteral(" Pts");
    flagstatus->setCaption(game.DoubleScore != 0 ? QStringLiteral("2 x") + points : points);
    extraCarCheck();
    score_label->setCaption(numberText(game.Score));
    if (game.FlagsLeft == 0) stageEnd();
}

void Main_Screen::extraCarCheck() {
    // Advancing ExtraCarStep moves the threshold on, so the same score never grants a second car.
    if (!extraCarDue(game.Score, game.ExtraCarStep)) return;
    game.CarsLeft = addedCar(game.CarsLeft);
    effect(9);
    ++game.ExtraCarStep;
    car_label->setCaption(twoDigits(game.CarsLeft));
}

void Main_Screen::stageEnd() {
    if (MusicEnabled != 0 && SoundAvailable != 0) dws_MClear();
    stop_game();
    Game_Loop.setEnabled(false);
    effect(4, 0);
    // The loop is off and this flag stays set while the bonus counts, because WaitSeconds keeps
    // handling events meanwhile.
    vars.FuelBonusRunning = true;
    const uint32_t loads = vars.loadCount;
    // Each fuel column left, down to 22, adds 29 points and is erased: FuelLevel 50 counts 29
    // columns for 841 points.
    for (int n = game.FuelLevel; n >= kFuelEmptyBelow; --n) {
        game.Score = addedPoints(game.Score, kPointsPerColumn);
        extraCarCheck();
        score_label->setCaption(numberText(game.Score));
        platform::BitBlt(*Panel3D1, n, kGaugeY, 1, 4, sprite_form().FUELDEC, 0, 0,
                         platform::SRCCOPY);
        WaitSeconds(0.04f);
        if (platform::ProgramEnding()) return;  // closed during the count
        // A changed load count means this stage end belongs to an abandoned game, so it must not
        // advance anything.
        if (vars.loadCount != loads) {          // a new game began meanwhile
            vars.FuelBonusRunning = false;
            return;
        }
    }
    vars.FuelBonusRunning = false;
    if (soundOn()) dws_DDiscard(SoundNumOf(SoundIds[4]));
    game.GameRunning = 0;
    // A collision raised just before the last flag and not yet acted on is
    // dropped with the finished stage (a load clears it anyway). Left on, the
    // level reader would keep this stage's list, every flag taken, for the
    // next stage or level, which then could never be finished.
    game.CarCrashed = 0;

    // Loads the next stage and restarts Game_Loop with every listed flag left; an unreadable level
    // leaves the loop off.
    const auto nextStage = [this] {
        Load_Stage_Data();
        if (vars.LevelUnreadable) return;  // the game was stopped
        game.FlagsLeft = static_cast<int16_t>(game.LastFlagIndex + 1);
        Game_Loop.setEnabled(true);
    };
    // A level with no enemies ends after one stage, leading straight to the next level.
    if (LevelTable[game.CurrentLevel].EnemyCount == 0) {
        ++game.CurrentLevel;
        game.CurrentStage = 1;
        game.LevelPending = kOn;
        nextStage();
        return;
    }
    ++game.CurrentStage;
    // Past stage 3 no stage is loaded here: only LevelPending is raised and the loop restarted.
    if (game.CurrentStage > 3) {
        ++game.CurrentLevel;
        game.CurrentStage = 1;
        game.LevelPending = kOn;
        Game_Loop.setEnabled(true);
    } else {
        nextStage();
    }
}

void Main_Screen::fuel_step() {
    if (game.FuelLevel > kFuelEmptyBelow && game.FuelLevel <= 32) effect(3);
    // Running out pins the level at 22 and sets the car tick to 140 ms; with no enemies and no
    // tank mode the car also crashes. The step still drops it to 21, so every later step resets it
    // again.
    if (game.FuelLevel < kFuelEmptyBelow) {
        Hitime2.setInterval(140);
        game.FuelLevel = kFuelEmptyBelow;
        if (LevelTable[game.CurrentLevel].EnemyCount == 0 && game.TankMode == 0)
            game.CarCrashed = kOn;
    }
    // Erases the column at the current level, then lowers the level, so each step shrinks the
    // gauge by one pixel.
    platform::BitBlt(*Panel3D1, game.FuelLevel, kGaugeY, 1, 4, sprite_form().FUELDEC, 0, 0,
                     platform::SRCCOPY);
    --game.FuelLevel;
}

}  // namespace vindrel
