#pragma once
// A headless application for the fuzz targets that need Qt's widgets, painting
// or fonts.
#include <QApplication>
#include <cstdlib>

namespace fuzz {

inline void startQt(int* argc, char*** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Never destroyed: at the process's exit Qt's thread storage is gone
    // before static objects are, and the windows would crash on the way out.
    new QApplication(*argc, *argv);
}

}  // namespace fuzz
