#pragma once
// Shared set-up for the benchmarks: a headless session in a chosen room with a scripted
// flight, and per-frame timing that reports the median, the 99th percentile and the worst.
// Frame times are the thread's own processor time, so other work on a busy machine does not
// show up as slow frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/core/game.hpp"
#include "game/app/session.hpp"

namespace orb::bench {

// Thrust and turn in a repeating pattern from `first` on, so the ship flies, dies and respawns.
inline std::string flightScript(int first, int frames) {
    std::string s;
    for (int start = first; start < first + frames; start += 120) {
        s += std::to_string(start) + " down Space\n";
        s += std::to_string(start + 20) + " down Left\n";
        s += std::to_string(start + 45) + " up Left\n";
        s += std::to_string(start + 60) + " up Space\n";
        s += std::to_string(start + 70) + " down Space\n";
        s += std::to_string(start + 75) + " down Right\n";
        s += std::to_string(start + 95) + " up Right\n";
        s += std::to_string(start + 110) + " up Space\n";
    }
    return s;
}

// A save folder of this process's own, emptied for every session (what one run or another
// benchmark process saved, progress, bests and settings, would change what later ones play)
// and removed at exit.
inline const std::filesystem::path& saveDir() {
    static const struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("orbivane-bench-" + std::to_string(::getpid()));
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

inline std::unique_ptr<Session> makeSession(const std::string& room, const std::string& script = {}) {
    const std::filesystem::path& dir = saveDir();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    std::string error;
    auto options = parseCommandLine({"--headless", "--frames", "0", "--room", room, "--save-dir", dir.string()}, error);
    if (!options) return nullptr;
    auto session = Session::create(*options, error);
    if (!session) return nullptr;
    if (!script.empty()) {
        auto parsed = InputScript::parse(script, "bench", error);
        if (parsed) session->setScript(std::move(*parsed));
    }
    session->game().canvas.setRasterize(false);
    return session;
}

// Collects one duration per timed step and reports them as counters in microseconds.
class FrameTimes {
public:
    explicit FrameTimes(std::size_t expected) { all_.reserve(expected); }
    template <class F>
    double time(F&& f) {
        const double t0 = threadMicros();
        f();
        const double us = threadMicros() - t0;
        all_.push_back(us);
        return us;
    }
    void report(benchmark::State& state, const std::string& prefix = "") const { report(state, all_, prefix); }
    // The time below which a share q of the frames fall (0 with none timed).
    double quantile(double q) const {
        if (all_.empty()) return 0;
        std::vector<double> v = all_;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
    }
    static void report(benchmark::State& state, std::vector<double> v, const std::string& prefix) {
        if (v.empty()) return;
        std::sort(v.begin(), v.end());
        auto at = [&](double q) { return v[std::min(v.size() - 1, std::size_t(q * double(v.size())))]; };
        state.counters[prefix + "median_us"] = at(0.5);
        state.counters[prefix + "p99_us"] = at(0.99);
        state.counters[prefix + "max_us"] = v.back();
    }

private:
    static double threadMicros() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
    }
    std::vector<double> all_;
};

}  // namespace orb::bench
