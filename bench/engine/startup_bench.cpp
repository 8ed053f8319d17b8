// Start-up of the game to its first window, and its memory: starts the game
// five times on the X display in $DISPLAY, times each start to the moment the
// X server maps the first window (the MapNotify event, seen by watching the
// root window), then reads the process's resident memory after 3 s.
//
//   bench_startup <path of vindrel>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A field of /proc/<pid>/status in kB ("VmRSS", "VmHWM"), 0 when missing.
long statusKb(pid_t pid, const char* field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0 && line[std::strlen(field)] == ':')
            return std::atol(line.c_str() + std::strlen(field) + 1);
    return 0;
}

// Waits up to ms for a MapNotify; true when one came.
bool waitForMap(xcb_connection_t* c, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (Clock::now() < end) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const bool map = (e->response_type & ~0x80) == XCB_MAP_NOTIFY;
            std::free(e);
            if (map) return true;
        }
        if (xcb_connection_has_error(c)) return false;
        poll(&fd, 1, 50);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::puts("SKIPPED: no X display (bench/run_benchmarks.sh starts Xvfb)");
        return 0;
    }
    if (argc < 2) {
        std::puts("usage: bench_startup <path of vindrel>");
        return 2;
    }
    char* full = realpath(argv[1], nullptr);
    if (!full) {
        std::printf("FAILED: no program %s\n", argv[1]);
        return 1;
    }
    const std::string exe = full;
    std::free(full);
    const std::string dir = exe.substr(0, exe.find_last_of('/') + 1);
    std::vector<double> starts;
    long rss = 0, hwm = 0;
    for (int run = 0; run < 5; ++run) {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        for (int tries = 0; xcb_connection_has_error(c) && tries < 50; ++tries) {
            xcb_disconnect(c);  // the server may still be starting, or the last game closing
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            c = xcb_connect(nullptr, nullptr);
        }
        if (xcb_connection_has_error(c)) {
            std::printf("SKIPPED: cannot connect to the X display %s (run %d)\n",
                        std::getenv("DISPLAY"), run);
            return 0;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // in force now

        const auto t0 = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(127);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        const bool mapped = waitForMap(c, 30000);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        xcb_disconnect(c);
        if (!mapped) {
            std::puts("FAILED: the game showed no window within 30 s");
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return 1;
        }
        starts.push_back(ms);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        rss = std::max(rss, statusKb(pid, "VmRSS"));
        hwm = std::max(hwm, statusKb(pid, "VmHWM"));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::sort(starts.begin(), starts.end());
    std::printf(
        "start-up to the first window: median %.0f ms (fastest %.0f, slowest %.0f, %zu runs)\n",
        starts[starts.size() / 2], starts.front(), starts.back(), starts.size());
    std::printf("memory 3 s after the window: resident %.1f MB, peak resident %.1f MB\n",
                rss / 1024.0, hwm / 1024.0);
    return 0;
}
