#pragma once
// `setup_form`, "Game Options": switches music and sound effects for the rest
// of the process and opens the player-controls dialog. OK is its only way out.

#include "platform/form.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace vindrel {

class setup_form : public platform::Form {
    Q_OBJECT
public:
    explicit setup_form(QWidget* parent = nullptr);

    QGroupBox* musicFrame;
    QCheckBox* music_status;
    QGroupBox* soundFrame;
    QCheckBox* sound_status;
    QPushButton* Command2;  // "Player Controls"
    QPushButton* Command1;  // "OK"

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

    bool unloaded() const { return unloaded_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool unloaded_ = false;
};

// The options button's dialog: shown modally over `parent`.
void showOptionsDialog(QWidget* parent);

}  // namespace vindrel
