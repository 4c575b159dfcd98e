// A frame of every level room, idle and flying, with pixels drawn and without; the death
// explosion on its own; and the floor every drawn frame pays (clear the screen and composite
// three full-screen layers) measured in the same run for comparison.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bench_session.hpp"
#include "game/core/rooms.hpp"
#include "plain_peer.hpp"
#include "game/ship/ship_kinds.hpp"

namespace {

using orb::bench::FrameTimes;

constexpr int kWarmFrames = 90;   // the room is entered and the fade-in has run
constexpr int kTimedFrames = 900;  // 15 s of play, several deaths when flying

// The level rooms, from the room table in its order: every room the ship flies in but the
// developers' room and the demo's closed copy of level 1.
const std::vector<const char*> kLevelRooms = [] {
    std::vector<const char*> rooms;
    for (const orb::RoomRow& row : orb::kRooms)
        if (orb::fliesIn(row.kind) && row.kind != orb::RoomKind::test && row.kind != orb::RoomKind::blocked)
            rooms.push_back(row.name);
    return rooms;
}();

// Arguments: room index, flying (0/1), drawn (0/1).
void BM_Frame(benchmark::State& state) {
    const char* room = kLevelRooms[std::size_t(state.range(0))];
    const bool flying = state.range(1) != 0, drawn = state.range(2) != 0;
    auto session = orb::bench::makeSession(room, flying ? orb::bench::flightScript(kWarmFrames, kTimedFrames) : "");
    if (!session) return state.SkipWithError("no session");
    orb::Game& game = session->game();
    for (int f = 0; f < kWarmFrames; ++f) session->frame();
    game.canvas.setRasterize(drawn);
    FrameTimes all(kTimedFrames), explosion(kTimedFrames), peer(kTimedFrames);
    std::vector<double> blast;
    orb::bench::PlainPeer plain;
    for (auto _ : state) {
        const bool exploding = game.rt.exists(shipKinds(game).death);
        double us = all.time([&] { session->frame(); });
        if (exploding) blast.push_back(us);
        // The plain peer's frame right after, so both meet the same load.
        if (drawn) peer.time([&] { plain.frame(); });
        benchmark::DoNotOptimize(plain.screen().data());
    }
    state.SetLabel(std::string(room) + (flying ? " flying" : " idle") + (drawn ? " drawn" : " simulated"));
    all.report(state);
    FrameTimes::report(state, blast, "explosion_");
    if (!drawn) return;
    peer.report(state, "peer_");
    state.counters["ratio_median"] = all.quantile(0.5) / peer.quantile(0.5);
    state.counters["ratio_p99"] = all.quantile(0.99) / peer.quantile(0.99);
}
void frameArgs(benchmark::internal::Benchmark* b) {
    for (int r = 0; r < int(kLevelRooms.size()); ++r)
        for (int flying : {0, 1})
            for (int drawn : {1, 0}) b->Args({r, flying, drawn});
}
BENCHMARK(BM_Frame)->Apply(frameArgs)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

// The unavoidable layer work: clear the screen, then blend three full-screen layers whose
// pixels are partly transparent, two pixels' channels at a time in 16-bit lanes (SSE2).
void blendLayer(std::uint32_t* dst, const std::uint32_t* src, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i out[2];
        for (int half = 0; half < 2; ++half) {
            __m128i s16 = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            __m128i d16 = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            // Each pixel's alpha into all four of its lanes.
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            __m128i mix = _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
            out[half] = _mm_srli_epi16(mix, 8);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(out[0], out[1]));
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t s = src[i], d = dst[i], a = s >> 24, inv = 255 - a;
        std::uint32_t rb = (((s & 0xFF00FFu) * a + (d & 0xFF00FFu) * inv) >> 8) & 0xFF00FFu;
        std::uint32_t g = (((s & 0xFF00u) * a + (d & 0xFF00u) * inv) >> 8) & 0xFF00u;
        dst[i] = 0xFF000000u | rb | g;
    }
}

void BM_LayerFloor(benchmark::State& state) {
    constexpr std::size_t n = std::size_t(orb::kScreenWidth) * orb::kScreenHeight;
    std::vector<std::uint32_t> screen(n);
    std::array<std::vector<std::uint32_t>, 3> layers;
    std::uint32_t seed = 12345;
    for (auto& l : layers) {
        l.resize(n);
        for (auto& p : l) {
            seed = seed * 1664525u + 1013904223u;
            p = seed;
        }
    }
    FrameTimes times(std::size_t(state.max_iterations));
    for (auto _ : state) {
        times.time([&] {
            std::fill(screen.begin(), screen.end(), 0xFF000000u);
            for (const auto& l : layers) blendLayer(screen.data(), l.data(), n);
        });
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
    times.report(state);
}
BENCHMARK(BM_LayerFloor)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// A room's backdrop drawn anew every frame, as while the view scrolls: every layer moves by
// its parallax share of a pixel-a-frame scroll, so the kept picture never serves.
void BM_BackdropDrawing(benchmark::State& state) {
    const char* room = kLevelRooms[std::size_t(state.range(0))];
    auto session = orb::bench::makeSession(room);
    if (!session) return state.SkipWithError("no session");
    orb::Game& game = session->game();
    for (int f = 0; f < kWarmFrames; ++f) session->frame();
    game.canvas.setRasterize(true);
    std::vector<orb::BackdropLayer> layers;
    for (const char* name : {"backgroundLayer", "midLayer", "highlight"})
        if (const orb::BackgroundLayer* l = game.rt.layer(name)) layers.push_back({l->image, l->tint, 0, 0});
    const double parallax[] = {0.25, 0.5, 0.75};  // how far each layer moves on screen per view pixel
    FrameTimes times(std::size_t(state.max_iterations));
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < layers.size(); ++i) layers[i].x = layers[i].y = -std::floor(frame * parallax[i]);
        times.time([&] { game.canvas.drawBackdrop(layers); });
    }
    state.SetLabel(room);
    times.report(state);
}
BENCHMARK(BM_BackdropDrawing)->DenseRange(0, int(kLevelRooms.size()) - 1)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The death explosion alone: its image drawn as it grows and fades over its 30 frames.
void BM_ExplosionDrawing(benchmark::State& state) {
    auto session = orb::bench::makeSession("level1");
    if (!session) return state.SkipWithError("no session");
    orb::Game& game = session->game();
    game.canvas.setRasterize(true);
    const orb::Image* blast = game.image("spr_blast_hr");
    FrameTimes times(std::size_t(state.max_iterations));
    int frame = 0;
    for (auto _ : state) {
        // Scale and opacity of explosion frame 1 .. 30, as the explosion's step makes them; the
        // ship was turned when it broke up.
        const int t = frame++ % 30 + 1;
        const double scale = 0.25 + 0.1 * t * (t + 1), alpha = 1 - 0.05 * t;
        times.time([&] { game.canvas.drawSprite(*blast, 0, {192, 108, scale, scale, 33, 0xFFFFFF, alpha}); });
    }
    times.report(state);
}
BENCHMARK(BM_ExplosionDrawing)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
