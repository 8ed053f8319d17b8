// brimvale: the launcher. Its one window opens at start; the program ends
// when the window is closed or its exit button is clicked.
#include <QApplication>

#include "launcher/frm_main.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::closeOnTerminationSignals();
    frmMain window;
    window.show();
    return app.exec();
}
