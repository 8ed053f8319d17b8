#pragma once
// The title window `Intro_form`: the game's first window. Its load runs the
// whole start-up (sound, effects, hidden windows, title song, joystick, data
// folder, key bindings); its menu starts a game, shows the about box or ends
// the program.

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_preloader.h"

namespace vindrel {

class Main_Screen;

// The title window's size in twips.
inline constexpr int kIntroWidthTwips = 9720;
inline constexpr int kIntroHeightTwips = 7320;
// Where Menu_choice stands, and the hot spots over the picture's words
// (client twips: left, top, width, height).
inline constexpr int kMenuChoiceTopTwips = 5880;
struct TwipsRect {
    int left, top, width, height;
};
inline constexpr TwipsRect kStartGameSpot{7560, 4800, 1935, 255};  // Label1
inline constexpr TwipsRect kAboutSpot{7320, 4200, 1215, 375};      // Label3
inline constexpr TwipsRect kExitGameSpot{600, 4200, 735, 375};     // Label4

class Intro_form : public platform::Form {
    Q_OBJECT
public:
    // The window frees itself when it is unloaded.
    explicit Intro_form(QWidget* parent = nullptr);
    ~Intro_form() override;

    platform::ImageControl* Picture;  // the title picture, as the window's background
    platform::Label* Menu_choice;
    platform::ImageControl* Label1;  // START GAME
    platform::ImageControl* Label3;  // ABOUT
    platform::ImageControl* Label4;  // EXIT GAME

    // On once EXIT GAME was chosen; the unload tests it.
    int16_t ExitChosen = 0;

    // Menu_choice's left edge in twips, as the centring computed it.
    double menuChoiceLeftTwips() const { return menuChoiceLeft_; }

    // --- events ----------------------------------------------------------
    void Form_Load();
    void Form_MouseMove();
    void Form_Unload();
    void Label1_Click();
    void Label3_Click();
    void Label4_Click();
    void Label1_MouseMove();
    void Label3_MouseMove();
    void Label4_MouseMove();

protected:
    void closeEvent(QCloseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void showChoice(const QString& text);
    void clickEffect();
    double menuChoiceLeft_ = 0;
    bool handedOver_ = false;  // START GAME has opened the playing screen
};

// The playing screen that START GAME opened; null before. It lives until the
// process ends.
Main_Screen* playingScreen();
// Tests: forgets (and frees) the playing screen START GAME opened.
void discardPlayingScreen();

// The built-in pictures the start-up reads (the title window's, the about
// box's, the sprite form's), in the order it reads them, in the formats their
// users convert them to.
std::vector<platform::PreloadPicture> startupPictures();

// The font of Menu_choice: the heavy face that stands in for Arial Black,
// 21.75 points, bold, underlined.
QFont menuChoiceFont();

}  // namespace vindrel
