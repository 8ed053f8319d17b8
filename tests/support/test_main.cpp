// Shared main of the test programs: a Qt application on the offscreen
// platform and the virtual clock, so timers run deterministically.
#include <gtest/gtest.h>
#include <QApplication>
#include <cstdlib>

#include "platform/clock.h"

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    QApplication app(argc, argv);
    platform::virtualclock::enable();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
