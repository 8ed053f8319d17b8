#include "program.h"

#include <QApplication>
#include <QWidget>

namespace platform {

namespace {
std::function<void()>& handler() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void setEndProgramHandler(std::function<void()> h) {
    handler() = std::move(h);
}

void EndProgram() {
    if (handler()) {
        handler()();
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    QCoreApplication::exit(0);
}

}  // namespace platform
