// brimvale: the launcher. Its one window opens at start; the program ends
// when the window is closed or its exit button is clicked.
#include <QApplication>

#include "launcher/frm_main.h"
#include "platform/signals.h"
#include "platform/snd_play_sound.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Opened while the window is built, ready before the first tile is hovered.
    platform::openSoundPlayerAhead();
    platform::closeOnTerminationSignals();
    frmMain window;
    window.show();
    return app.exec();
}
