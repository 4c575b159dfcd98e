// Headless speed: a scripted flight of 10,000 frames (167 s of play) through the test room.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "game/core/game.hpp"
#include "game/core/headless_run.hpp"

namespace {

constexpr int kFrames = 10000;

// Thrust and turn in a repeating pattern so the ship flies, dies and respawns.
std::string flightScript() {
    std::string s;
    for (int start = 3; start < kFrames; start += 120) {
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

std::unique_ptr<orb::Session> makeSession() {
    auto dir = std::filesystem::temp_directory_path() / "orbivane-bench";
    std::filesystem::create_directories(dir);
    std::string error;
    auto options = orb::parseCommandLine({"--headless", "--frames", "0", "--room", "testRoom", "--save-dir", dir.string()}, error);
    auto session = orb::Session::create(*options, error);
    auto script = orb::InputScript::parse(flightScript(), "bench", error);
    session->setScript(std::move(*script));
    session->game().canvas.setRasterize(false);
    return session;
}

void BM_HeadlessFlight10000Frames(benchmark::State& state) {
    for (auto _ : state) {
        auto session = makeSession();
        for (int f = 0; f < kFrames; ++f) session->frame();
        benchmark::DoNotOptimize(session->game().g.deaths);
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFlight10000Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

// One windowed frame's work: the same flight with every pixel drawn.
void BM_DrawnFrame(benchmark::State& state) {
    auto session = makeSession();
    session->game().canvas.setRasterize(true);
    for (int f = 0; f < 300; ++f) session->frame();
    for (auto _ : state) session->frame();
}
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMicrosecond);

// Start-up: images, kinds, rooms and the first room.
void BM_Startup(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(makeSession());
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
