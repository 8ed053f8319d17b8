#pragma once
// Cases that need a process of their own, because what they test happens
// once a process (the soundfont read, the sound libraries opened, Qt's image
// plugins loaded): the body runs in a child (a death test, re-run from the
// start and expected to exit with 0) and returns what it found wrong, a line
// each, which a failure shows.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace vdtest {

inline void inFreshProcess(const std::function<std::string()>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string problems = body();
            std::fputs(problems.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(problems.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Adds `what` to the problems unless `ok`.
inline void check(std::string& problems, bool ok, const std::string& what) {
    if (!ok) problems += what + "\n";
}

// Waits, up to a generous deadline, until `done` holds (another thread's work).
inline bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 6000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

}  // namespace vdtest
