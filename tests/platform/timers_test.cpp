#include <gtest/gtest.h>

#include <QObject>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/timers.h"

using namespace platform;

TEST(VirtualClock, DeliversDueEventsInOrderOfTime) {
    Hitime a, b;
    std::string log;
    a.onTimer = [&] { log += 'a'; };
    b.onTimer = [&] { log += 'b'; };
    a.setInterval(15);
    b.setInterval(35);
    a.setEnabled(true);
    b.setEnabled(true);
    virtualclock::advance(75);
    // a at 15 30 45 60 75, b at 35 70.
    EXPECT_EQ(log, "aabaaba");
    a.setEnabled(false);
    b.setEnabled(false);
}

TEST(VirtualClock, DisabledTimerDoesNotFireAndIntervalChangeRestarts) {
    Hitime t;
    int n = 0;
    t.onTimer = [&] { ++n; };
    t.setInterval(37);
    t.setEnabled(true);
    virtualclock::advance(30);
    t.setInterval(140);  // restarts the period from now
    virtualclock::advance(139);
    EXPECT_EQ(n, 0);
    virtualclock::advance(1);
    EXPECT_EQ(n, 1);
    t.setEnabled(false);
    virtualclock::advance(1000);
    EXPECT_EQ(n, 1);
}

TEST(VirtualClock, HandlerThatYieldsReceivesOtherTimersAndItsOwn) {
    Hitime slow, fast;
    std::vector<int> depths;
    int fastCount = 0;
    fast.onTimer = [&] { ++fastCount; };
    slow.onTimer = [&] {
        depths.push_back(slow.running());
        if (slow.running() > 1) return;  // a re-entered call returns at once
        const int64_t until = nowMs() + 100;
        while (nowMs() < until) DoEvents();
    };
    slow.setInterval(35);
    fast.setInterval(15);
    slow.setEnabled(true);
    fast.setEnabled(true);
    virtualclock::advance(35);
    slow.setEnabled(false);
    fast.setEnabled(false);
    ASSERT_GE(depths.size(), 3u);
    EXPECT_EQ(depths[0], 1);
    EXPECT_EQ(depths[1], 2);  // its own event arrived during its yield
    EXPECT_GE(fastCount, 6);
}

TEST(VirtualClock, YieldWithNothingDueMovesTimeOn) {
    const int64_t t0 = nowMs();
    DoEvents();
    EXPECT_EQ(nowMs(), t0 + virtualclock::kYieldCostMs);
}

TEST(VirtualClock, SecondsSinceMidnightWrapsAtMidnight) {
    virtualclock::enable(24LL * 3600 * 1000 - 500);
    EXPECT_NEAR(secondsSinceMidnight(), 86399.5f, 0.01f);
    virtualclock::advance(700);
    EXPECT_NEAR(secondsSinceMidnight(), 0.2f, 0.01f);
    virtualclock::enable();
}

// On the real clock too a handler that yields receives its own timer's events
// (the game's busy flags rely on it) and other timers keep running.
TEST(RealClock, HandlerThatYieldsReceivesItsOwnEventsAndOthers) {
    virtualclock::disable();
    Hitime slow, fast;
    int nested = 0, fastCount = 0;
    fast.onTimer = [&] { ++fastCount; };
    slow.onTimer = [&] {
        if (slow.running() > 1) {
            ++nested;
            return;
        }
        const int64_t until = nowMs() + 200;
        while (nowMs() < until) DoEvents();
        slow.setEnabled(false);
    };
    slow.setInterval(20);
    fast.setInterval(10);
    slow.setEnabled(true);
    fast.setEnabled(true);
    const int64_t stop = nowMs() + 400;
    while (nowMs() < stop && slow.enabled()) DoEvents();
    fast.setEnabled(false);
    slow.setEnabled(false);
    virtualclock::enable();
    // About 9 and 19 on an idle machine; a loaded one still shows both.
    EXPECT_GE(nested, 2);
    EXPECT_GE(fastCount, 3);
}

// A wait's yield sleeps until its end when nothing happens: a wait of 40 ms
// takes a handful of yields, not the thousands of a yield that never blocks.
TEST(RealClock, WaitEventsWithNothingPendingSleepsUntilItsEnd) {
    virtualclock::disable();
    const int64_t end = nowMs() + 40;
    int yields = 0;
    for (int64_t now = nowMs(); now < end; now = nowMs()) {
        WaitEvents(end - now);
        ++yields;
    }
    virtualclock::enable();
    EXPECT_LE(yields, 20);
}

// ...and wakes for the first event, from this thread or another, which it handles.
TEST(RealClock, WaitEventsWakesForAnEventAndHandlesIt) {
    virtualclock::disable();
    QObject receiver;
    bool handled = false;
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QMetaObject::invokeMethod(
            &receiver, [&] { handled = true; }, Qt::QueuedConnection);
    });
    const int64_t t0 = nowMs();
    while (!handled && nowMs() - t0 < 20000) WaitEvents(10000);
    const int64_t waited = nowMs() - t0;
    poster.join();
    virtualclock::enable();
    EXPECT_TRUE(handled);
    EXPECT_LT(waited, 9000);  // woken by the event, long before the deadline
}

// A timer falls due no sooner than its period after the one before: its
// fifth event comes at least five periods after it was started (a loaded
// machine only makes it later).
class RealPeriod : public ::testing::TestWithParam<int> {};

TEST_P(RealPeriod, FiveEventsTakeAtLeastFivePeriods) {
    virtualclock::disable();
    Hitime t;
    int ticks = 0;
    int64_t fifth = 0;
    t.onTimer = [&] {
        if (++ticks == 5) fifth = nowMs();
    };
    t.setInterval(GetParam());
    const int64_t start = nowMs();
    t.setEnabled(true);
    while (ticks < 5) WaitEvents(1000);
    t.setEnabled(false);
    virtualclock::enable();
    EXPECT_GE(fifth - start, 5 * GetParam());
}

INSTANTIATE_TEST_SUITE_P(Milliseconds, RealPeriod, ::testing::Values(15, 20, 37));

// A stopped timer leaves the event loop asleep: waits after it run to their
// end instead of being woken at each period it would have had.
TEST(RealClock, AStoppedTimerNoLongerWakesTheEventLoop) {
    virtualclock::disable();
    Hitime t;
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.setInterval(5);
    t.setEnabled(true);
    while (ticks < 2) WaitEvents(1000);
    t.setEnabled(false);
    const int64_t end = nowMs() + 200;
    int wakes = 0;
    for (int64_t now = nowMs(); now < end; now = nowMs()) {
        WaitEvents(end - now);
        ++wakes;
    }
    virtualclock::enable();
    EXPECT_EQ(ticks, 2);
    // One wait on an idle machine; forty if the timer went on falling due.
    EXPECT_LE(wakes, 6);
}

// Under the virtual clock it is the plain yield: due timers, else 1 ms on.
TEST(VirtualClock, WaitEventsIsTheYield) {
    Hitime t;
    int ticks = 0;
    t.onTimer = [&] { ++ticks; };
    t.setInterval(5);
    t.setEnabled(true);
    const int64_t t0 = nowMs();
    WaitEvents(1000);
    EXPECT_EQ(nowMs(), t0 + virtualclock::kYieldCostMs);
    for (int i = 0; i < 5; ++i) WaitEvents(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(nowMs(), t0 + 5);
}
