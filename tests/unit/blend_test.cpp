// The vector blends (four pixels with SSE2, eight with AVX2 where the processor has it) give
// exactly the pixels of blending one pixel at a time, for every opacity and source alpha. The
// eight-pixel routine is called directly, so both are checked on a machine with AVX2 too,
// where the canvas would only take the four-pixel one for short runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/blend.hpp"

namespace orb::blend {
namespace {

// Sources of any alpha (fully opaque and fully clear often); the screen is always opaque.
std::vector<Pixel> randomPixels(std::mt19937& rng, int n, bool screen) {
    std::vector<Pixel> out(std::size_t(n), 0);
    for (Pixel& p : out) {
        const unsigned a = screen ? 255 : (rng() % 4 == 0) ? (rng() % 2 ? 255 : 0) : rng() % 256;
        p = makePixel(rng() % 256, rng() % 256, rng() % 256, a);
    }
    return out;
}

std::vector<Pixel> oneByOne(std::vector<Pixel> dst, const std::vector<Pixel>& src, bool same, int alpha256) {
    for (std::size_t i = 0; i < dst.size(); ++i) blendOnto(dst[i], same ? src[0] : src[i], alpha256);
    return dst;
}

TEST(VectorBlends, MatchOnePixelAtATime) {
    std::mt19937 rng(7);
    constexpr int kRun = 45;  // whole groups of four and eight, and a tail
    for (int alpha256 : {1, 37, 128, 200, 255, 256}) {
        for (bool same : {false, true}) {
            for (int trial = 0; trial < 40; ++trial) {
                const std::vector<Pixel> src = randomPixels(rng, kRun, false), dst = randomPixels(rng, kRun, true);
                const std::vector<Pixel> want = oneByOne(dst, src, same, alpha256);
                SCOPED_TRACE(::testing::Message() << "opacity " << alpha256 << (same ? ", one source" : ""));
#if defined(__SSE2__)
                // Under sixteen pixels the run never goes to the eight-pixel routine.
                std::vector<Pixel> four = dst;
                for (int at = 0; at < kRun; at += 15) {
                    const int n = std::min(15, kRun - at);
                    const int done = blendRun4(four.data() + at, same ? src.data() : src.data() + at, same, n, alpha256);
                    for (int i = done; i < n; ++i) blendOnto(four[std::size_t(at + i)], same ? src[0] : src[std::size_t(at + i)], alpha256);
                }
                EXPECT_EQ(four, want);
#endif
#if defined(ORB_WIDE_BLEND)
                if (wideBlending()) {
                    std::vector<Pixel> eight = dst;
                    const int done = blendRun8(eight.data(), src.data(), same, kRun, alpha256);
                    EXPECT_EQ(done, kRun / 8 * 8);
                    for (int i = done; i < kRun; ++i) blendOnto(eight[std::size_t(i)], same ? src[0] : src[std::size_t(i)], alpha256);
                    EXPECT_EQ(eight, want);
                }
#endif
                std::vector<Pixel> run = dst;
                if (same) fillRun(run.data(), kRun, src[0], alpha256);
                else blendRun(run.data(), src.data(), kRun, false, alpha256);
                EXPECT_EQ(run, want);
            }
        }
    }
}

#if defined(__SSE2__)
// The vector routines divide by 255 with a multiply; it must round down exactly as a plain
// division does for every 16-bit sum (the largest a blend makes is 65152; the scalar shortcut
// div255 holds up to 65534).
TEST(VectorBlends, DivisionBy255RoundsDownForEverySum) {
    for (unsigned n = 0; n < 65536; n += 8) {
        alignas(16) std::uint16_t in[8], out[8];
        for (unsigned k = 0; k < 8; ++k) in[k] = std::uint16_t(n + k);
        _mm_store_si128(reinterpret_cast<__m128i*>(out), div255x8(_mm_load_si128(reinterpret_cast<const __m128i*>(in))));
        for (unsigned k = 0; k < 8; ++k) {
            if (n + k < 65535) {
                ASSERT_EQ(div255(n + k), (n + k) / 255) << "sum " << n + k;
            }
            ASSERT_EQ(out[k], (n + k) / 255) << "sum " << n + k;
        }
    }
}
#endif

}  // namespace
}  // namespace orb::blend
