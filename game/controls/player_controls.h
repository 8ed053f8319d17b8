#pragma once
// `player_controls`, "Vindrel- Player Controls": the four steering keys, the
// joystick switch, the joystick calibration and the default controls. Shown
// modally by the options dialog; it keeps no state besides its controls.

#include <array>

#include "platform/form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vindrel {

// The command line of the joystick control-panel applet.
inline constexpr const char* kJoystickAppletCommand =
    "rundll32.exe shell32.dll,Control_RunDLL joy.cpl";

class player_controls : public platform::Form {
    Q_OBJECT
public:
    explicit player_controls(QWidget* parent = nullptr);

    QGroupBox* instructionsFrame;
    std::array<QLabel*, 3> instructions{};
    QGroupBox* optionsFrame;
    QCheckBox* Check1;      // "Joystick Control"
    QPushButton* Command1;  // "&Calibrate Joystick"
    QGroupBox* keyboardFrame;
    std::array<QLabel*, 4> keyLabels{};  // Car Left, Right, Up, Down
    std::array<QComboBox*, 4> Combo1{};
    QPushButton* Command2;  // "&Ok"
    QPushButton* Command3;  // "Cancel"
    QPushButton* Command4;  // "&Default"

    void Form_Load();
    void Check1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // Hides the window for good; the modal show returns.
    void unload();
    bool unloaded() const { return unloaded_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool unloaded_ = false;
};

// Shows the dialog modally over `parent` and returns when it is unloaded.
void showPlayerControls(QWidget* parent);

}  // namespace vindrel
