#pragma once
// The command button of the old forms. Enter (Return or the keypad's Enter)
// presses the button that has the focus, in every window, as Space does: Qt
// does that by itself only inside a QDialog.

#include <QPushButton>

class QKeyEvent;

namespace platform {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace platform
