#pragma once
// Holds the frames of a game being played to the frame drawn from scratch
// (the track at the scroll, the cars over it): every eighth frame, and every
// frame of the first few after a level or stage load and after a crash, so
// loads, crashes and restores are held as the steady drive is.

#include <string>
#include <vector>

#include "game/engine/main_screen.h"

namespace vindrel::robot {

class FrameCheck {
public:
    explicit FrameCheck(Main_Screen& screen);
    ~FrameCheck();
    FrameCheck(const FrameCheck&) = delete;
    FrameCheck& operator=(const FrameCheck&) = delete;

    // Frames compared so far.
    int checked() const { return checked_; }
    // One line for each of the first frames that differed (level, stage,
    // frame, pixels, the first of them); differing() counts them all.
    const std::vector<std::string>& differences() const { return differences_; }
    int differing() const { return differing_; }

private:
    void frameShown();

    Main_Screen& screen_;
    int frames_ = 0;
    int checked_ = 0;
    int differing_ = 0;
    int closeLook_ = 0;  // frames still to compare after a load or a crash
    uint32_t loads_ = 0;
    int cars_ = -1;
    std::vector<std::string> differences_;
};

}  // namespace vindrel::robot
