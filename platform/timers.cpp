#include "timers.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>
#include <vector>

#include "clock.h"
#include "program.h"

namespace platform {

namespace {

struct ClockState {
    bool virtualMode = false;
    int64_t virtualNow = 0;         // ms since the virtual clock was enabled
    int64_t virtualMidnightMs = 0;  // time of day at virtualNow == 0
    uint64_t nextSeq = 0;           // orders timers that fall due together
    std::vector<GameTimer::Impl*> timers;
};

ClockState& state() {
    static ClockState s;
    return s;
}

QElapsedTimer& realClock() {
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t;
}

}  // namespace

struct GameTimer::Impl {
    GameTimer* owner;
    int64_t due = 0;
    uint64_t seq = 0;
    std::unique_ptr<QObject> ctx;  // receiver of the posted Timer events

    explicit Impl(GameTimer* o) : owner(o) {}

    void schedule(int64_t from) {
        due = from + std::max(owner->intervalMs_, 1);
        seq = state().nextSeq++;
    }

    // Real time: a timer file of the kernel falls due at the deadline
    // itself and wakes the event loop (whose own timers wake only at whole
    // milliseconds after theirs); its handler posts the Timer event, so the
    // game's handler runs from the event queue and the timer stays free to
    // fall due again while that handler yields (the old control re-entered
    // the same way). One event waits in the queue at most: a period missed
    // meanwhile is not made up.
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    bool posted = false;
    ~Impl() {
        notifier.reset();
        if (fd >= 0) close(fd);
    }
    void startReal();
    void stopReal();

    void restart() {
        if (state().virtualMode) {
            stopReal();
            schedule(state().virtualNow);
        } else {
            startReal();
        }
    }
};

void GameTimer::Impl::startReal() {
    if (fd < 0) {
        fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd < 0) return;  // no timer files: the timer stays silent
        ctx = std::make_unique<QObject>();
        notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, ctx.get(), [this] {
            uint64_t expirations = 0;
            if (read(fd, &expirations, sizeof expirations) <= 0 || posted) return;
            posted = true;
            QMetaObject::invokeMethod(
                ctx.get(),
                [this] {
                    posted = false;
                    owner->fire();
                },
                Qt::QueuedConnection);
        });
    }
    const int ms = std::max(owner->intervalMs_, 1);
    itimerspec period{};
    period.it_interval.tv_sec = ms / 1000;
    period.it_interval.tv_nsec = (ms % 1000) * 1000000L;
    period.it_value = period.it_interval;  // the first deadline one period from now
    timerfd_settime(fd, 0, &period, nullptr);
}

void GameTimer::Impl::stopReal() {
    if (fd < 0) return;
    const itimerspec off{};
    timerfd_settime(fd, 0, &off, nullptr);
    uint64_t expirations = 0;
    [[maybe_unused]] const auto drained = read(fd, &expirations, sizeof expirations);
}

GameTimer::GameTimer() : impl_(std::make_unique<Impl>(this)) {
    state().timers.push_back(impl_.get());
}

GameTimer::~GameTimer() {
    auto& v = state().timers;
    v.erase(std::remove(v.begin(), v.end(), impl_.get()), v.end());
}

void GameTimer::setInterval(int ms) {
    intervalMs_ = ms;
    if (enabled_) impl_->restart();
}

void GameTimer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on)
        impl_->restart();
    else
        impl_->stopReal();
}

void GameTimer::fire() {
    if (!enabled_) return;
    if (state().virtualMode) impl_->schedule(state().virtualNow);
    if (ProgramEnding()) return;  // the program is gone: its timers with it
    ++running_;
    if (onTimer) onTimer();
    --running_;
}

namespace {

// The enabled timer that falls due first, at or before `limit`.
GameTimer::Impl* nextDue(int64_t limit) {
    GameTimer::Impl* best = nullptr;
    for (auto* t : state().timers) {
        if (!t->owner->enabled() || t->due > limit) continue;
        if (!best || t->due < best->due || (t->due == best->due && t->seq < best->seq)) best = t;
    }
    return best;
}

void processQtEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Delivers every timer event due by now; returns how many ran.
int deliverDue() {
    int count = 0;
    while (auto* t = nextDue(state().virtualNow)) {
        t->owner->fire();
        ++count;
    }
    return count;
}

}  // namespace

int64_t nowMs() {
    return state().virtualMode ? state().virtualNow : realClock().elapsed();
}

float secondsSinceMidnight() {
    if (state().virtualMode) {
        int64_t ms = (state().virtualMidnightMs + state().virtualNow) % (24LL * 3600 * 1000);
        return static_cast<float>(ms) / 1000.0f;
    }
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

void DoEvents() {
    if (!state().virtualMode) {
        processQtEvents();
        return;
    }
    if (deliverDue() == 0) state().virtualNow += virtualclock::kYieldCostMs;
    processQtEvents();
}

void WaitEvents(int64_t maxMs) {
    if (state().virtualMode || maxMs <= 0) {
        DoEvents();
        return;
    }
    if (!QCoreApplication::instance()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(maxMs));
        return;
    }
    // The event loop blocks until an event or a timer falls due; this timer
    // is the deadline. One timer for every wait: nothing is made per call.
    static QPointer<QTimer> deadline;
    if (!deadline) {
        deadline = new QTimer(QCoreApplication::instance());
        deadline->setSingleShot(true);
        deadline->setTimerType(Qt::PreciseTimer);
    }
    deadline->start(static_cast<int>(std::min<int64_t>(maxMs, INT32_MAX)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    deadline->stop();
}

namespace virtualclock {

void enable(int64_t startMsSinceMidnight) {
    auto& s = state();
    s.virtualMode = true;
    s.virtualNow = 0;
    s.virtualMidnightMs = startMsSinceMidnight;
    for (auto* t : s.timers) {
        t->stopReal();
        if (t->owner->enabled()) t->schedule(0);
    }
}

void disable() {
    auto& s = state();
    s.virtualMode = false;
    for (auto* t : s.timers)
        if (t->owner->enabled()) t->startReal();
}

bool active() {
    return state().virtualMode;
}

void advance(int64_t ms) {
    auto& s = state();
    const int64_t target = s.virtualNow + ms;
    while (auto* t = nextDue(target)) {
        s.virtualNow = std::max(s.virtualNow, t->due);
        t->owner->fire();
        processQtEvents();
    }
    s.virtualNow = std::max(s.virtualNow, target);
    processQtEvents();
}

}  // namespace virtualclock
}  // namespace platform
