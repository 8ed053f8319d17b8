#include "timers.h"

#include <sys/prctl.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <map>
#include <mutex>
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

    // Real time: the ticker posts the Timer event, so the handler runs from
    // the event queue and the timer stays free to fall due again while the
    // handler yields (the old control re-entered the same way). One event
    // waits in the queue at most: a period missed meanwhile is not made up.
    std::atomic<bool> posted = false;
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

namespace {

// The kernel may let a sleeper oversleep by its timer slack (50 us unless
// told): this thread's sleeps end at their deadline.
void setPreciseWakeups() {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

// Sleeps until the next deadline of the running timers and posts their
// Timer events. The event loop itself wakes only at whole milliseconds after
// a timer's deadline; this thread wakes at the deadline.
class Ticker {
public:
    using Clock = std::chrono::steady_clock;

    static Ticker& get() {
        static Ticker& t = *new Ticker;  // its thread runs to the end of the process
        return t;
    }

    void start(GameTimer::Impl* timer, int intervalMs) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running_) {
            running_ = true;
            std::thread([this] { run(); }).detach();
        }
        const auto interval = std::chrono::milliseconds(intervalMs);
        entries_[timer] = Entry{Clock::now() + interval, interval};
        wake_.notify_one();
    }

    // Once this returns no event of the timer is posted any more.
    void stop(GameTimer::Impl* timer) {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.erase(timer);
    }

private:
    struct Entry {
        Clock::time_point due;
        Clock::duration interval;
    };

    void run() {
        setPreciseWakeups();
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (entries_.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto next = Clock::time_point::max();
            for (const auto& [timer, e] : entries_) next = std::min(next, e.due);
            if (Clock::now() < next) {
                wake_.wait_until(lock, next);  // or earlier, when the timers change
                continue;
            }
            const auto now = Clock::now();
            for (auto& [timer, e] : entries_) {
                if (e.due > now) continue;
                if (!timer->posted.exchange(true)) {
                    GameTimer::Impl* t = timer;
                    QMetaObject::invokeMethod(
                        t->ctx.get(),
                        [t] {
                            t->posted = false;
                            t->owner->fire();
                        },
                        Qt::QueuedConnection);
                }
                // The next deadline keeps to the timer's beat; one that has
                // passed already starts a new beat.
                e.due += e.interval;
                if (e.due <= now) e.due = now + e.interval;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::map<GameTimer::Impl*, Entry> entries_;
    bool running_ = false;
};

}  // namespace

void GameTimer::Impl::startReal() {
    if (!ctx) ctx = std::make_unique<QObject>();
    Ticker::get().start(this, std::max(owner->intervalMs_, 1));
}

void GameTimer::Impl::stopReal() {
    if (ctx) Ticker::get().stop(this);
}

GameTimer::GameTimer() : impl_(std::make_unique<Impl>(this)) {
    state().timers.push_back(impl_.get());
}

GameTimer::~GameTimer() {
    impl_->stopReal();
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
