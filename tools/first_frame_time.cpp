// How long the windowed game takes from being started to showing its first frame: starts the
// program given on the command line on the X display in DISPLAY and prints the milliseconds
// until its first top-level window maps (the game shows its window with its first frame).
// Then it asks the game to end, as a closed window would.
//
//   first_frame_time [--runs N] PROGRAM [ARGS...]     one figure a run, then the median
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "number_arg.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTimeoutMs = 20000;
constexpr long long kMaxRuns = 100;

// Milliseconds from the start of `argv` to its first window mapped on `d`, or -1.
double timeOneRun(Display* d, char** argv) {
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, True);  // drop what earlier runs left behind
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        execvp(argv[0], argv);
        _exit(127);
    }
    double ms = -1;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    while (ms < 0) {
        const double waited = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (waited > kTimeoutMs || waitpid(child, nullptr, WNOHANG) == child) break;
        if (XPending(d) == 0) {
            poll(&p, 1, 50);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify && !e.xmap.override_redirect)
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    kill(child, SIGINT);
    waitpid(child, nullptr, 0);
    return ms;
}

int usage() {
    std::fprintf(stderr, "usage: first_frame_time [--runs N] PROGRAM [ARGS...]   (N: 1 to %lld)\n", kMaxRuns);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1, first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--runs") == 0) {
        const auto n = orb::tools::wholeNumberArg(argv[2], 1, kMaxRuns);
        if (!n) return usage();
        runs = int(*n);
        first = 3;
    }
    if (first >= argc) return usage();
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "first_frame_time: cannot open the X display (is DISPLAY set?)\n");
        return 2;
    }
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = timeOneRun(d, argv + first);
        if (ms < 0) {
            std::fprintf(stderr, "first_frame_time: no window appeared\n");
            return 1;
        }
        std::printf("%.1f ms\n", ms);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    if (runs > 1) std::printf("median %.1f ms of %d runs\n", times[times.size() / 2], runs);
    XCloseDisplay(d);
    return 0;
}
