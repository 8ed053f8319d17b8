#pragma once
// The playing screen `Main_Screen`: its window and controls, its own
// variables, and the procedures of the engine. The procedures live in several
// source files, one per area (loading, drawing, the ticks, the enemy cars, the
// keys, the buttons, the saved game).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/engine/game_state.h"
#include "game/engine/picture_stores.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture.h"
#include "platform/timers.h"

namespace vindrel {

// The saved game as last read or written (one record of "\savegame.vd").
struct SaveRecord {
    int32_t Score = 0;
    int16_t Level = 0;
    int16_t Stage = 0;
    int16_t Cars = 0;
    int32_t ExtraCarStep = 0;
    std::array<FlagEntry, kMaxFlags> FlagList{};
    int16_t LastFlagIndex = 0;
    int16_t FlagsLeft = 0;
    int16_t FlagsTaken = 0;
    int16_t DoubleScore = 0;
};

// The playing screen's own variables; all 0 when the window loads.
struct ScreenVars {
    int16_t Paused = 0;
    int16_t GameWon = 0;
    int16_t Restored = 0;
    int16_t LastCellX = 0, LastCellY = 0;
    int16_t LastDirection = 0;
    // The window's drawing position, which holds the player car's cell.
    int16_t CurrentX = 0, CurrentY = 0;
    std::array<int16_t, 8> ButtonDown{};  // 1..7
    SaveRecord saveRecord;
    int16_t AnimationBusy = 0;
    int16_t MinimisedState = 0;
    int16_t SpinFrame = 0;
    int16_t PaintBusy = 0;
    // The fuel bonus of a finished stage is being counted.
    bool FuelBonusRunning = false;
    // Level and stage loads so far: the stage end and the explosion, which
    // handle events while they wait, stop when a load (a new game, a level
    // jump) has replaced the game they belonged to.
    uint32_t loadCount = 0;
    // The last load met a level file it could not read: the game was stopped.
    bool LevelUnreadable = false;
    // A crash is restarting its stage: the ticks inside that load (a message
    // box of the level reader) must not run the crash again.
    bool CrashRestarting = false;
    // The quit question or the save question after it is open.
    bool QuitQuestionOpen = false;
};

class Main_Screen : public platform::Form {
    Q_OBJECT
public:
    explicit Main_Screen(QWidget* parent = nullptr);
    ~Main_Screen() override;

    // --- controls --------------------------------------------------------
    platform::PictureBox* Picture1;  // the 500 x 400 track window
    platform::PictureBox* Picture2;  // status strip
    platform::Label* flagstatus;
    platform::Label* levelstatus;
    platform::Label* stagestatus;
    platform::Label* score_label;
    platform::PictureBox* Panel3D1;           // right panel
    platform::PictureBox* radar_screen;       // the radar on screen
    std::unique_ptr<platform::Shape> Shape1;  // frame of the fuel gauge
    platform::Label* car_label;
    std::array<platform::ImageControl*, 8> Image{};  // Image1..Image7 at 1..7

    // --- timers ----------------------------------------------------------
    platform::Hitime Game_Loop;       // 35 ms, game-state tick
    platform::Hitime Hitime1;         // 15 ms, render tick
    platform::Hitime Hitime2;         // 37 ms, player-car tick
    platform::Hitime enemycar_timer;  // the stage's enemy interval
    platform::StdTimer Timer2;        // 1000 ms, fuel

    ScreenVars vars;

    // --- events of the window -------------------------------------------
    void Form_Load();
    void Form_KeyDown(int16_t KeyCode, int16_t Shift);
    void Form_Deactivate();
    void Form_Resize();
    void Form_Unload();

    // --- public procedures -----------------------------------------------
    int16_t valid_move(int16_t direction, int16_t column, int16_t row);
    int16_t opp_direction(int16_t direction);
    void init_game();
    void stop_game();
    void Load_Level_Data();
    void Load_Stage_Data();
    void pause_game();
    void Resume_game();
    int16_t get_available_moves(int16_t column, int16_t row);
    void init_track_array_path();
    int16_t get_track_array_path(int16_t column, int16_t row);
    void set_track_array_path(int16_t column, int16_t row, int16_t direction);
    void decrement_track_array_path();
    void update_direction(int16_t direction, int16_t carIndex);
    void update_view();
    void SaveGame();
    void RestoreGame();

    // The level reader. False when the file cannot be read whole: then the
    // game has been stopped and the player told, and the track is not played.
    bool DrawTrackBitmap();

    // --- ticks -----------------------------------------------------------
    void Game_Loop_Timer();
    void Hitime1_Timer();
    void Hitime2_Timer();
    void enemycar_timer_Timer();
    void Timer2_Timer();
    void Picture1_Paint();
    void fuel_step();

    // --- image buttons ---------------------------------------------------
    void ImageMouseDown(int k);  // the pressed look, then button k's action
    void ImageMouseUp(int k);
    void Image5_MouseDown(int Button = 0, int Shift = 0, int X = 0, int Y = 0);
    void Image5_MouseUp(int Button = 0, int Shift = 0, int X = 0, int Y = 0);

    // To press the pause button: its MouseDown and MouseUp, called from code.
    void pressPauseButton();

    // The persistent-picture switch of the two on-screen stores.
    void setAutoRedraw(bool picture1, bool radar);

    // A frame as a frame and the explosion share it: the view, the radar and
    // every car composed off screen, then both copied to the window.
    void composeFrame();
    void showFrame();
    // For tests: runs after each frame update_view puts on the window, before
    // it yields.
    std::function<void()> frameShown;

    // The steps of a render tick, for a benchmark to time them; empty in the
    // game. Compose: the composition begins; Show: the frame goes onto the
    // windows; Yield: a yield to pending events begins; Yielded: it ended.
    enum class FrameStep { Compose, Show, Yield, Yielded };
    std::function<void(FrameStep)> onFrameStep;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void step(FrameStep s);
    // DoEvents, as a step of a frame.
    void yield();
    void buildControls();
    void connectTimers();
    // The steps the level and stage loads share; wholeLevel adds the level's own.
    void loadStage(bool wholeLevel);
    // Puts the saved game's flags back and greys the taken ones.
    void restoreSavedFlags();
    void takeFlag(FlagEntry& flag);
    void extraCarCheck();
    void stageEnd();
    void crash();
    void endOfGame();
    // Timers off, sound off and the title picture shown, as at the end of a
    // game, without a game-over box or a high score.
    void stopUnplayableGame();
    // The actions of the image buttons after their pressed look.
    void newGameButton();
    void optionsButton();
    void highScoresButton();
    void aboutButton();
    void pauseButton();
    void helpButton();
    void exitButton();
    // Keyboard focus to the playing screen.
    void giveFocus();
    void quitQuestion();
    void stun();
};

// Draws frame `frame` (from 1) of a sprite sheet: AND with its mask row, then
// OR with its image row.
void DrawMaskedSprite(const platform::Surface& sheet, int16_t frame, int16_t x, int16_t y,
                      int16_t width, int16_t height, platform::Surface& target);

// Waits while handling pending events.
void WaitSeconds(float seconds);

// A level's song by the first four characters of its level file's name.
std::string LevelSongFile(const std::string& fileName);

// Numbers as the labels and messages show them: a leading blank when not
// negative; and the two-digit pattern of the car count.
QString numberText(int32_t n);
QString twoDigits(int32_t n);

}  // namespace vindrel
