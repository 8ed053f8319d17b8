// Times the game's start-up as a player sees it: from starting the program to
// its first window (the title window) mapped on the X screen. An X client
// that waits for the MapNotify event on the root window measures it without
// polling. Runs the game N times (10) and prints every time and the median.
//
//   bench_title_startup [runs]     (needs DISPLAY; the sound driver is set to dummy)

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One start: milliseconds to the first top-level window mapped, or -1.
double timeOneStart(xcb_connection_t* c, xcb_window_t root, const std::string& game) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string dir = game.substr(0, game.rfind('/'));
        if (chdir(dir.c_str()) != 0) _exit(127);
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
        execl(game.c_str(), game.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return -1;
    double ms = -1;
    const auto deadline = start + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            if (xcb_connection_has_error(c)) break;
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) break;  // ended without a window
            usleep(200);
            continue;
        }
        const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                            reinterpret_cast<xcb_map_notify_event_t*>(e)->event == root &&
                            !reinterpret_cast<xcb_map_notify_event_t*>(e)->override_redirect;
        free(e);
        if (mapped) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
    }
    // SIGKILL: the sound library turns SIGTERM into a quit request the title
    // window never reads.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string game = std::string(VD_GAME_DIR) + "/vindrel";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int screenNo = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNo);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_title_startup: cannot open the X display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNo; ++i) xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = timeOneStart(c, root, game);
        if (ms < 0) {
            std::fprintf(stderr, "run %d: no window mapped\n", i + 1);
            return 1;
        }
        std::printf("run %2d: %7.1f ms\n", i + 1, ms);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    std::printf(
        "start-up to title window mapped: median %.1f ms of %zu starts (min %.1f, max %.1f)\n",
        median, n, times.front(), times.back());
    xcb_disconnect(c);
    return 0;
}
