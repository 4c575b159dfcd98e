// The personal-best ghost's cost: frames of a timed level-1 attempt with and without a stored
// best (the difference is the hidden second game), and the start of the hidden run on entering
// the level.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench_session.hpp"
#include "game/core/state_hash.hpp"
#include "game/speedrun/replay_file.hpp"

namespace {

constexpr int kFrames = 900;  // the stored run wins at 620; its level end follows

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::unique_ptr<orb::Session> timedSession(const std::filesystem::path& dir, const std::string& script) {
    std::string error;
    auto options = orb::parseCommandLine({"--headless", "--frames", "0", "--room", "level1", "--set", "gameMode=solo",
                                          "--set", "soloMode=solospeedrun", "--save-dir", dir.string()},
                                         error);
    if (!options) return nullptr;
    auto session = orb::Session::create(*options, error);
    if (!session) return nullptr;
    auto parsed = orb::InputScript::parse(script, "bench", error);
    if (parsed) session->setScript(std::move(*parsed));
    return session;
}

// level1's winning replay as a timed attempt keeps it for its personal best.
orb::ReplayFile level1Best() {
    const auto dir = std::filesystem::temp_directory_path() / "orbivane-bench-ghost-best";
    std::filesystem::remove_all(dir);
    const std::string events = readText(std::string(ORBIVANE_DATA_DIR) + "/replays/level1.input");
    auto session = timedSession(dir, events);
    orb::ReplayFile r;
    for (long long f = 1; f <= kFrames; ++f) {
        session->frame();
        if (f % orb::kReplayCheckpointFrames == 0 || f == kFrames) r.hashes.push_back({f, orb::stateHash(session->game())});
    }
    r.build = "bench";
    r.room = "level1";
    r.frames = kFrames;
    r.events = events;
    return r;
}

// A timed attempt of level1 flown by the thrust-and-turn pattern, in a folder that holds
// level1's winning replay as the stored best (or nothing).
std::unique_ptr<orb::Session> timedAttempt(bool withBest) {
    static const orb::ReplayFile best = level1Best();
    auto dir = std::filesystem::temp_directory_path() / (withBest ? "orbivane-bench-ghost" : "orbivane-bench-noghost");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (withBest) std::ofstream(orb::personalBestReplayPath(dir.string(), "level1")) << orb::replayFileText(best);
    return timedSession(dir, orb::bench::flightScript(2, kFrames));
}

// Arg 0: no stored best; 1: the ghost races. Arg 1 (second): 1 draws every pixel as the window does.
void BM_GhostFrames(benchmark::State& state) {
    const bool withBest = state.range(0) != 0, drawn = state.range(1) != 0;
    orb::bench::FrameTimes times(std::size_t(kFrames) * 3);
    for (auto _ : state) {
        auto session = timedAttempt(withBest);
        session->game().canvas.setRasterize(drawn);
        session->frame();  // start-up; the level (and the hidden run) starts at its end
        for (int f = 1; f < kFrames; ++f) times.time([&] { session->frame(); });
        benchmark::DoNotOptimize(session->game().g.deaths);
    }
    times.report(state);
}
BENCHMARK(BM_GhostFrames)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(3);

// Starting the hidden run: its game on the shared images, the room layouts, its first frame.
void BM_GhostStart(benchmark::State& state) {
    auto session = timedAttempt(true);
    session->game().canvas.setRasterize(false);
    session->frame();
    session->frame();
    orb::Game& game = session->game();
    for (auto _ : state) {
        auto run = game.makeGhost(game);
        run->frame();
        benchmark::DoNotOptimize(run->runClock());
    }
}
BENCHMARK(BM_GhostStart)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
