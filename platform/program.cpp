/*
 * Ends the program through an installed handler if there is one, otherwise by hiding every
 * top-level window and leaving the event loop; either way ProgramEnding turns true first.
 */
#include "program.h"

#include <QApplication>
#include <QWidget>

namespace platform {

namespace {
std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}
bool ending = false;
}  // namespace

void setEndProgramHandler(std::function<void()> h) {
    handler() = std::move(h);
    ending = false;
}

bool ProgramEnding() {
    return ending;
}

void EndProgram() {
    ending = true;
    if (handler()) {
        handler()();
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    QCoreApplication::exit(0);
}

}  // namespace platform
