// Contacts that scale: a field of bullets among walls (every bullet tests itself against
// every wall each frame), at 1,000 and 10,000 bullets with one wall for every ten; and a
// field of pickups, each drawn by how many are left.
#include <cmath>

#include "bench_session.hpp"
#include "game/hazards/hazard_kinds.hpp"
#include "game/level/level_kinds.hpp"

namespace {

constexpr int kBulletsPerWall = 10;

void fillField(orb::Game& game, int bullets) {
    const orb::Image* wall = game.image("spr_solid");
    const orb::Image* bullet = game.image("spr_bullet");
    // Wide enough apart that nothing touches yet: the cost measured is the test, not the handler.
    const double spacing = wall->width() + bullet->width() + 4;
    const int total = bullets + bullets / kBulletsPerWall;
    const int perRow = int(std::ceil(std::sqrt(double(total))));
    for (int i = 0; i < total; ++i) {
        double x = 1000 + (i % perRow) * spacing, y = 1000 + (i / perRow) * spacing;
        if (i % (kBulletsPerWall + 1) == 0)
            game.rt.create(hazardKinds(game).wall, x, y);
        else
            game.rt.create(hazardKinds(game).bullet, x, y);
    }
}

void BM_ContactsBulletsAmongWalls(benchmark::State& state) {
    auto session = orb::bench::makeSession("testRoom");
    if (!session) return state.SkipWithError("no session");
    for (int f = 0; f < 10; ++f) session->frame();
    fillField(session->game(), int(state.range(0)));
    orb::bench::FrameTimes times(std::size_t(state.max_iterations));
    for (auto _ : state) times.time([&] { session->frame(); });
    state.counters["entities"] = double(session->game().rt.entities().size());
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    times.report(state);
}
// Bullets live 120 frames; 100 frames stay inside their life.
BENCHMARK(BM_ContactsBulletsAmongWalls)->Arg(1000)->Arg(10000)->Iterations(100)->Unit(benchmark::kMicrosecond);

// A room of many pickups: each draws itself with a spin and glow that depend on how many are
// left, so this shows whether the count costs each pickup the whole field (10,000 pickups drawn,
// the screen drawn as a player sees it).
void BM_PickupsDrawn(benchmark::State& state) {
    auto session = orb::bench::makeSession("testRoom");
    if (!session) return state.SkipWithError("no session");
    for (int f = 0; f < 10; ++f) session->frame();
    orb::Game& game = session->game();
    const int pickups = int(state.range(0));
    for (int i = 0; i < pickups; ++i) game.rt.create(levelKinds(game).collectible, 2000 + (i % 100) * 20, 2000 + (i / 100) * 20);
    game.canvas.setRasterize(true);
    orb::bench::FrameTimes times(std::size_t(state.max_iterations));
    for (auto _ : state) times.time([&] { session->frame(); });
    state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    times.report(state);
}
BENCHMARK(BM_PickupsDrawn)->Arg(1000)->Arg(10000)->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace
