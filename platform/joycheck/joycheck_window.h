#pragma once
// The joystick check window: joystick 0's name, each axis and each button,
// read again several times a second, so a player can see the stick answer.

#include <QWidget>
#include <vector>

class QLabel;
class QProgressBar;
class QTimer;
class QVBoxLayout;
class QGridLayout;

namespace platform {

class JoyCheckWindow : public QWidget {
    Q_OBJECT
public:
    explicit JoyCheckWindow(QWidget* parent = nullptr);

    // Reads the joystick once and shows what it reports.
    void refresh();

    QLabel* nameLabel;
    std::vector<QProgressBar*> axisBars;
    std::vector<QLabel*> buttonLabels;

private:
    void rebuild(int axes, int buttons);
    QGridLayout* axesGrid;
    QGridLayout* buttonsGrid;
    QTimer* timer;
};

}  // namespace platform
