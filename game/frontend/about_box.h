#pragma once
// The about box `frm_AboutBox` and the winner window `winner_form`, and the
// hooks through which the playing screen shows them.

#include <QPushButton>

#include "platform/controls.h"
#include "platform/form.h"

namespace vindrel {

class frm_AboutBox : public platform::Form {
    Q_OBJECT
public:
    explicit frm_AboutBox(QWidget* parent = nullptr);

    platform::ImageControl* Picture;  // the about picture, as the window's background
    QPushButton* btn_OK;

    void Form_Load();
    void btn_OK_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
};

// Loads the about box hidden (its load centres it) unless it is loaded; it
// then stays loaded until the process ends. Returns it.
frm_AboutBox* loadAboutBox();
// The loaded about box; null before loadAboutBox.
frm_AboutBox* aboutBox();
// Shows the about box modally; returns once OK has hidden it.
void showAboutBox();
// Tests: frees the about box, so the next load makes a new one.
void unloadAboutBox();

class winner_form : public platform::Form {
    Q_OBJECT
public:
    explicit winner_form(QWidget* parent = nullptr);

    platform::ImageControl* Picture;  // the winner picture at the top left

    void Form_Load();
    void Form_Click();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// Shows a fresh winner window modally; returns once a click has unloaded it.
void showWinnerForm();

// Fills the engine's hooks for the about box and the winner window.
void installFrontDoorHooks();

}  // namespace vindrel
