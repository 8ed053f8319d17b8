#pragma once
// The time source behind every timer, yield and wait of the programs.
//
// The real programs read the system's monotonic clock. Tests switch to a
// virtual clock: time then stands still until a test advances it, and every
// timer event that falls due meanwhile is delivered in order, so a whole game
// runs deterministically and far faster than real time.

#include <cstdint>

namespace platform {

// Milliseconds on the monotonic clock (virtual or real).
int64_t nowMs();

// The clock that an old-style "Timer" function reads: seconds since local
// midnight in single precision. It returns to 0 at midnight.
float secondsSinceMidnight();

// Yields to pending events once: timer events that are due, paints, input.
// Handlers reached from here may be the caller's own (timers re-enter).
void DoEvents();

// The yield of a loop that waits for a time or a condition: handles pending
// events like DoEvents, and when none is pending it sleeps in the event loop
// until the next event arrives or maxMs have passed, whichever comes first,
// so a wait does not spin the processor. Under the virtual clock it is
// exactly DoEvents (time moves only as the clock is advanced or yielded).
void WaitEvents(int64_t maxMs);

namespace virtualclock {

// Switches to the virtual clock, starting at the given time of day.
void enable(int64_t startMsSinceMidnight = 12LL * 3600 * 1000);
// Back to real time (for tests that measure the real timers).
void disable();
bool active();

// Advances virtual time by ms, delivering every timer event due meanwhile, in
// order of due time. Handlers may yield; a yield delivers what is due then.
void advance(int64_t ms);

// Advances until pred() holds or maxMs has passed; returns pred().
template <class Pred>
bool advanceUntil(Pred pred, int64_t maxMs, int64_t stepMs = 1) {
    for (int64_t t = 0; t < maxMs && !pred(); t += stepMs) advance(stepMs);
    return pred();
}

// How much virtual time a yield costs when nothing was due. Without it a wait
// loop that only yields would never see the clock move.
constexpr int64_t kYieldCostMs = 1;

}  // namespace virtualclock
}  // namespace platform
