// Start-up of the game to its first window, beside a minimal Qt window on the
// same display: starts the game and the minimal window program in turn, times
// each start from fork to the moment the X server maps its first top-level
// window (the MapNotify event, seen by watching the root window, no polling
// of the screen), and reads the game's resident memory 3 s after its window.
//
//   bench_startup <path of vindrel> <path of the minimal window> [starts of each, 10]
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

// Waits up to ms for a top-level window to be mapped; true when one was.
bool waitForMap(xcb_connection_t* c, xcb_window_t root, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (Clock::now() < end) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const bool map = (e->response_type & ~0x80) == XCB_MAP_NOTIFY &&
                             reinterpret_cast<xcb_map_notify_event_t*>(e)->event == root &&
                             !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
            std::free(e);
            if (map) return true;
        }
        if (xcb_connection_has_error(c)) return false;
        poll(&fd, 1, 50);
    }
    return false;
}

struct Program {
    const char* name;
    std::string exe, dir;
    std::vector<double> starts;
};

// One start of p: milliseconds to its first window, or -1. With memory set,
// the process lives on 3 s for its resident memory.
double timeOneStart(Program& p, long* rss, long* hwm) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    for (int tries = 0; xcb_connection_has_error(c) && tries < 50; ++tries) {
        xcb_disconnect(c);  // the server may still be starting, or the last program closing
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        c = xcb_connect(nullptr, nullptr);
    }
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return -2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // in force now

    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(p.dir.c_str()) != 0) _exit(127);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(p.exe.c_str(), p.exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const bool mapped = waitForMap(c, root, 30000);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    xcb_disconnect(c);
    if (mapped && rss) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        *rss = std::max(*rss, statusKb(pid, "VmRSS"));
        *hwm = std::max(*hwm, statusKb(pid, "VmHWM"));
    }
    // SIGKILL: a program whose sound library took SIGTERM may not end on it.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return mapped ? ms : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

bool locate(Program& p, const char* path) {
    char* full = realpath(path, nullptr);
    if (!full) return false;
    p.exe = full;
    std::free(full);
    p.dir = p.exe.substr(0, p.exe.find_last_of('/') + 1);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::puts("SKIPPED: no X display (bench/run_benchmarks.sh starts Xvfb)");
        return 0;
    }
    if (argc < 3) {
        std::puts("usage: bench_startup <path of vindrel> <path of the minimal window> [starts]");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
    Program game{"the game to its title window", {}, {}, {}};
    Program minimal{"a minimal Qt window", {}, {}, {}};
    if (!locate(game, argv[1]) || !locate(minimal, argv[2])) {
        std::printf("FAILED: no program %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    // Each program's first start fills the page cache for both; it is not counted.
    long rss = 0, hwm = 0;
    for (int run = -1; run < runs; ++run) {
        // In turn, so both meet the machine's load alike.
        for (Program* p : {&minimal, &game}) {
            const bool memory = p == &game && run == 0;
            const double ms = timeOneStart(*p, memory ? &rss : nullptr, &hwm);
            if (ms == -2) {
                std::printf("SKIPPED: cannot connect to the X display %s\n",
                            std::getenv("DISPLAY"));
                return 0;
            }
            if (ms < 0) {
                std::printf("FAILED: %s showed no window within 30 s\n", p->exe.c_str());
                return 1;
            }
            if (run >= 0) p->starts.push_back(ms);
        }
    }
    for (const Program* p : {&game, &minimal}) {
        std::printf("start-up, %-29s median %6.1f ms  (fastest %.1f, slowest %.1f, %zu starts)\n",
                    p->name, median(p->starts),
                    *std::min_element(p->starts.begin(), p->starts.end()),
                    *std::max_element(p->starts.begin(), p->starts.end()), p->starts.size());
    }
    std::printf("  the game's first window = %.2f x the minimal Qt window's (medians)\n",
                median(game.starts) / median(minimal.starts));
    std::printf("memory 3 s after the window: resident %.1f MB, peak resident %.1f MB\n",
                rss / 1024.0, hwm / 1024.0);
    return 0;
}
