#pragma once
// frmMain: the launcher's one window. Ten game tiles over a background
// picture; a tile grows into its highlighted picture with a rollover sound
// when the pointer comes to it from the background, and a click starts its
// game below the launcher's folder. A help button shows a help text over the
// tiles, an exit button ends the program.

#include <QImage>
#include <array>
#include <cstdint>
#include <string>

#include "launcher/tile_table.h"
#include "platform/controls.h"
#include "platform/form.h"

class QPlainTextEdit;

class frmMain : public platform::Form {
    Q_OBJECT
public:
    // Builds the window and its controls and runs its Load.
    frmMain();

    // The folder of the launcher's executable, ending in one separator (a
    // backslash is appended as the old paths below it expect).
    std::string AppFolder;
    // 1 while the next pointer move onto a tile or button may sound (and
    // highlight the tile), 0 once one did; the background re-arms it.
    int16_t RolloverArmed = 0;

    // Plays a wave file of the launcher's folder without waiting.
    void playMouseOverSnd(const std::string& pmWaveFile);
    // Shows every tile's normal image and hides every highlighted one.
    void initialiseGame();

    // The event handlers.
    void Form_Load();
    void Form_MouseMove(int button, int shift, int x, int y);
    void imgTile1_MouseMove(int tile);  // the normal image of a tile
    void imgHelp_MouseMove();
    void imgExit_MouseMove();
    void imgHelp_Click();
    void imgExit_Click();
    void imgTile_Click(int tile);  // either image of a tile

    // The controls.
    platform::ImageControl* imgHelp = nullptr;
    platform::ImageControl* imgExit = nullptr;
    QPlainTextEdit* txtHelp = nullptr;
    std::array<platform::ImageControl*, launcher::kTileCount> normalImages{};
    std::array<platform::ImageControl*, launcher::kTileCount> highlightedImages{};

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QImage background_;
    void buildTextBox();
};
