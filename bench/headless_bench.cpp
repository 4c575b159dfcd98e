// Headless speed: a scripted flight of 10,000 frames (167 s of play) through the test room,
// a whole level played from a script, and start-up.
#include <algorithm>

#include "art/music_synth.hpp"
#include "art/sound_bank.hpp"
#include "bench_session.hpp"

namespace {

constexpr int kFrames = 10000;

void BM_HeadlessFlight10000Frames(benchmark::State& state) {
    for (auto _ : state) {
        auto session = orb::bench::makeSession("testRoom", orb::bench::flightScript(3, kFrames));
        for (int f = 0; f < kFrames; ++f) session->frame();
        benchmark::DoNotOptimize(session->game().g.deaths);
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(kFrames) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFlight10000Frames)->Unit(benchmark::kMillisecond)->Iterations(3);

// A full replay as the executable runs one: start-up, then a minute of a scripted flight
// through level 1, nothing drawn.
void BM_HeadlessReplayLevel1(benchmark::State& state) {
    constexpr int kReplayFrames = 3600;
    const std::string script = orb::bench::flightScript(30, kReplayFrames);
    for (auto _ : state) {
        auto session = orb::bench::makeSession("level1", script);
        for (int f = 0; f < kReplayFrames; ++f) session->frame();
        benchmark::DoNotOptimize(session->game().g.deaths);
    }
}
BENCHMARK(BM_HeadlessReplayLevel1)->Unit(benchmark::kMillisecond)->Iterations(5);

// Start-up: images, kinds, rooms and the first room.
void BM_Startup(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(orb::bench::makeSession("testRoom"));
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->Iterations(5);

// Start-up to the first drawn frame of a level.
void BM_StartupToFirstDrawnFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto session = orb::bench::makeSession("level1");
        session->game().canvas.setRasterize(true);
        session->frame();
        benchmark::DoNotOptimize(session->game().canvas.pixels().data());
    }
}
BENCHMARK(BM_StartupToFirstDrawnFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// Music a sound bank without its worker holds at most while a run goes through the main
// levels' tracks in order: the playing track alone (music_held_MB; the windowed game's
// worker also makes the one that follows it), against all ten tracks (music_all_MB).
void BM_MusicTracksMemory(benchmark::State& state) {
    for (auto _ : state) {
        orb::SoundBank bank;  // no worker: each track is made when asked for
        std::size_t held = 0, all = 0;
        for (int t = orb::track::menu;; t = orb::followingTrack(t)) {
            bank.get(t);
            held = std::max(held, bank.musicBytes());
            if (orb::followingTrack(t) == orb::track::menu) break;
        }
        for (orb::track::Track t : orb::track::kAll) all += 2 * orb::musicTrackSamples(t) * sizeof(std::int16_t);  // stereo
        state.counters["music_held_MB"] = double(held) / 1e6;
        state.counters["music_all_MB"] = double(all) / 1e6;
    }
}
BENCHMARK(BM_MusicTracksMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
