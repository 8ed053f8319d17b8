#pragma once
// The cheat-code dialog `CheatCode_Form`: a text box for one of six codes,
// OK and Return. Four codes toggle a cheat mode of the engine, one jumps to
// any level and stage, one adds cars. It keeps no state of its own: all it
// changes belongs to the engine and the playing screen.

#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

#include "platform/form.h"

namespace vindrel {

class Main_Screen;

class CheatCode_Form : public platform::Form {
    Q_OBJECT
public:
    explicit CheatCode_Form(Main_Screen& screen);

    QLineEdit* CheatCode_Text;  // at most 20 characters
    QPushButton* Command1;      // OK
    QPushButton* Command2;      // Return

    void Form_Load();
    void Form_KeyPress(int16_t& KeyAscii);
    void Command1_Click();
    void Command2_Click();

    // The dialog has been unloaded (Return, or a level jump).
    bool unloaded() const { return unloaded_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void message(const char* text);
    void levelJump(const QString& typed);
    void extraCars(const QString& typed);
    void unload();

    Main_Screen& screen_;
    bool unloaded_ = false;
};

// Fills the engine's hook for F6: the dialog shown modally over the playing
// screen.
void installCheatCodeHooks();

}  // namespace vindrel
