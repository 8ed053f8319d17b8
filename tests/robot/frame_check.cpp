/*
 * Checks shown frames against test::frameFromScratch(game) through the screen's frameShown hook,
 * which is set for the FrameCheck's lifetime. It compares every kEvery-th frame, plus a close look
 * after any change in load count or cars left. It counts every mismatch but keeps text for only
 * the first kMostKept.
 */
#include "frame_check.h"

#include <QImage>
#include <cstdio>

#include "../engine/engine_fixture.h"

namespace vindrel::robot {

namespace {
constexpr int kEvery = 8;
constexpr int kAfterEvent = 3;
constexpr size_t kMostKept = 5;
}  // namespace

FrameCheck::FrameCheck(Main_Screen& screen) : screen_(screen) {
    // The lambda captures this, so the destructor clears the hook before the object goes.
    screen_.frameShown = [this] { frameShown(); };
}

FrameCheck::~FrameCheck() {
    screen_.frameShown = nullptr;
}

void FrameCheck::frameShown() {
    ++frames_;
    // A load, or a car lost and the stage started again.
    if (screen_.vars.loadCount != loads_ || game.CarsLeft != cars_) closeLook_ = kAfterEvent;
    loads_ = screen_.vars.loadCount;
    cars_ = game.CarsLeft;
    // With an event at frame 5, frames 5, 6 and 7 are checked (closeLook_ 3→0), then frame 8 by
    // the modulo.
    if (closeLook_ == 0 && frames_ % kEvery != 0) return;
    if (closeLook_ > 0) --closeLook_;
    ++checked_;
    const QImage shown = screen_.Picture1->image();
    const QImage expected = test::frameFromScratch(game);
    if (shown == expected) return;
    ++differing_;
    if (differences_.size() >= kMostKept) return;
    long wrong = 0;
    int firstX = -1, firstY = -1;
    // Different sizes leave wrong at 0 and the first pixel at (-1, -1).
    if (shown.size() == expected.size()) {
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != expected.pixel(x, y) && wrong++ == 0) {
                    firstX = x;
                    firstY = y;
                }
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "level %d stage %d, frame %d: %ld pixels differ from the frame drawn from "
                  "scratch, the first at (%d, %d)",
                  game.CurrentLevel, game.CurrentStage, frames_, wrong, firstX, firstY);
    differences_.emplace_back(line);
}

}  // namespace vindrel::robot
