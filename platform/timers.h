#pragma once
// Stand-ins for the window timers of the original: the high-resolution timer
// control (interval in ms, Enabled, a Timer event) and the standard window
// timer. Both are delivered by the event loop one event at a time, on the UI
// thread. A handler that yields can receive further timer events, its own
// included: the game guards its ticks with busy flags where it needs to.
//
// Missed periods are not made up: a timer whose handler overran fires once as
// soon as it can and then keeps its period from there.

#include <functional>
#include <memory>

namespace platform {

class GameTimer {
public:
    GameTimer();
    virtual ~GameTimer();
    GameTimer(const GameTimer&) = delete;
    GameTimer& operator=(const GameTimer&) = delete;

    // Setting the interval of a running timer restarts its period.
    void setInterval(int ms);
    int interval() const { return intervalMs_; }

    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    // The Timer event.
    std::function<void()> onTimer;

    // How many handler calls of this timer are running now (re-entry depth).
    int running() const { return running_; }

    // Delivers one Timer event (the event loop or the virtual clock calls it).
    void fire();

    struct Impl;

private:
    int intervalMs_ = 1000;
    bool enabled_ = false;
    int running_ = 0;
    std::unique_ptr<Impl> impl_;
};

// The high-resolution timer control.
class Hitime : public GameTimer {};

// The standard window timer.
class StdTimer : public GameTimer {};

}  // namespace platform
