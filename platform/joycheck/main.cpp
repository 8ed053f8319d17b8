// The joystick check program: one window that shows joystick 0 live.

#include <QApplication>

#include "platform/joycheck/joycheck_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::JoyCheckWindow window;
    window.show();
    return app.exec();
}
