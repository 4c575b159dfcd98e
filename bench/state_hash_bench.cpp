// The gameplay state hash of one frame: the busiest level room mid-flight, and a room of
// 10,000 entities. Compare with a frame's own cost (BM_Frame, BM_Contacts...): the hash is
// taken after every frame only for traces, and every 300 frames for a timed attempt's proof.
#include "bench_session.hpp"
#include "game/core/state_hash.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace {

void BM_StateHashLevel(benchmark::State& state) {
    auto session = orb::bench::makeSession("level5", orb::bench::flightScript(3, 600));
    for (int f = 0; f < 300; ++f) session->frame();
    for (auto _ : state) benchmark::DoNotOptimize(orb::stateHash(session->game()));
    state.counters["entities"] = double(session->game().rt.entities().size());
}
BENCHMARK(BM_StateHashLevel)->Unit(benchmark::kMicrosecond);

void BM_StateHash10000Entities(benchmark::State& state) {
    auto session = orb::bench::makeSession("testRoom");
    orb::Game& game = session->game();
    session->frame();  // enters the room
    for (int i = 0; i < 10000; ++i) game.rt.create(hazardKinds(game).wall, 16.0 * (i % 100), 16.0 * (i / 100));
    session->frame();
    for (auto _ : state) benchmark::DoNotOptimize(orb::stateHash(game));
    state.counters["entities"] = double(game.rt.entities().size());
}
BENCHMARK(BM_StateHash10000Entities)->Unit(benchmark::kMicrosecond);

}  // namespace
