#pragma once
// Blending a run of already tinted pixels onto the screen, exactly as one pixel at a time
// would: the routines the canvas and the backdrop share. Colours are pixels (base/image.hpp).
#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/image.hpp"

namespace orb::blend {

// n / 255 rounded down, for 0 <= n < 65535 (a blend's sums stay at or under 65152).
constexpr unsigned div255(unsigned n) { return (n + 1 + (n >> 8)) >> 8; }

// Blends an already tinted source pixel onto d with opacity alpha256 (0 .. 256).
inline void blendOnto(Pixel& d, Pixel src, int alpha256) {
    const unsigned sa = pixelA(src);
    if (sa == 0 || alpha256 <= 0) return;
    const unsigned r = pixelR(src), g = pixelG(src), b = pixelB(src);
    if (alpha256 >= 256) {
        if (sa == 255) {
            d = makePixel(r, g, b);
            return;
        }
        // Coverage sa/255: (s*sa*256 + d*(255-sa)*256 + 32640) / 65280 is (s*sa + d*(255-sa) + 127) / 255.
        const unsigned inv = 255 - sa;
        auto mix = [sa, inv](unsigned s, unsigned dst) { return div255(s * sa + dst * inv + 127); };
        d = makePixel(mix(r, pixelR(d)), mix(g, pixelG(d)), mix(b, pixelB(d)));
        return;
    }
    // Coverage 0 .. 65280 (255 * 256).
    const unsigned a = sa * unsigned(alpha256);
    const unsigned inv = 65280 - a;
    auto mix = [a, inv](unsigned s, unsigned dst) { return (s * a + dst * inv + 32640) / 65280; };
    d = makePixel(mix(r, pixelR(d)), mix(g, pixelG(d)), mix(b, pixelB(d)));
}

#if defined(__SSE2__)
// n / 255 rounded down in each unsigned 16-bit lane: n * 0x8081 / 2^23 is n/255 plus less than
// 1/255 for any 16-bit n, so it rounds down to the same whole number (as div255 does).
inline __m128i div255x8(__m128i n) { return _mm_srli_epi16(_mm_mulhi_epu16(n, _mm_set1_epi16(short(0x8081))), 7); }

// Four pixels at once, in 16-bit lanes; the sums are those of blendOnto, exact.
// Full opacity: (s*sa + d*(255-sa) + 127) / 255 per channel, which also gives s for sa = 255
// and d for sa = 0.
inline __m128i blend4Full(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), round = _mm_set1_epi16(127);
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m128i s16 = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
        const __m128i d16 = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m128i m = _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
        out[half] = div255x8(_mm_add_epi16(m, round));
    }
    return _mm_or_si128(_mm_packus_epi16(out[0], out[1]), _mm_set1_epi32(int(0xFF000000u)));
}

// Opacity alpha256 below 256: coverage a = sa * alpha256 (at most 65025), and
// (s*a + d*(65280-a) + 32640) / 65280 as ((that sum) / 256) / 255, the sum in 32-bit lanes.
// For sa = 0 it gives d, as skipping the pixel does.
inline __m128i blend4Alpha(__m128i s, __m128i d, __m128i alpha16) {
    const __m128i zero = _mm_setzero_si128(), coverageFull = _mm_set1_epi16(short(65280u - 65536u));
    const __m128i half32 = _mm_set1_epi32(32640), bias32 = _mm_set1_epi32(32768), bias16 = _mm_set1_epi16(short(-32768));
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m128i s16 = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
        const __m128i d16 = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        const __m128i a = _mm_mullo_epi16(sa, alpha16);
        const __m128i inv = _mm_sub_epi16(coverageFull, a);
        const __m128i p1lo = _mm_mullo_epi16(s16, a), p1hi = _mm_mulhi_epu16(s16, a);
        const __m128i p2lo = _mm_mullo_epi16(d16, inv), p2hi = _mm_mulhi_epu16(d16, inv);
        __m128i n32[2];
        for (int q = 0; q < 2; ++q) {
            const __m128i x1 = q ? _mm_unpackhi_epi16(p1lo, p1hi) : _mm_unpacklo_epi16(p1lo, p1hi);
            const __m128i x2 = q ? _mm_unpackhi_epi16(p2lo, p2hi) : _mm_unpacklo_epi16(p2lo, p2hi);
            const __m128i x = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(x1, x2), half32), 8);  // <= 65152
            n32[q] = _mm_sub_epi32(x, bias32);
        }
        const __m128i n = _mm_add_epi16(_mm_packs_epi32(n32[0], n32[1]), bias16);
        out[half] = div255x8(n);
    }
    return _mm_or_si128(_mm_packus_epi16(out[0], out[1]), _mm_set1_epi32(int(0xFF000000u)));
}

// One source pixel over many at opacity below full, as blend4Alpha: the source's share of each
// sum (s*a + 32640, 32-bit) and the destination's coverage worked out once for the run.
struct SolidAlpha {
    __m128i inv[2];      // 65280 - a per channel, 16-bit, for the low and high two pixels
    __m128i share[2][2]; // s*a + 32640 per channel, 32-bit, by half and quarter
};

inline SolidAlpha solidAlpha(__m128i s, __m128i alpha16) {
    const __m128i zero = _mm_setzero_si128(), coverageFull = _mm_set1_epi16(short(65280u - 65536u));
    const __m128i half32 = _mm_set1_epi32(32640);
    SolidAlpha c;
    for (int half = 0; half < 2; ++half) {
        const __m128i s16 = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
        const __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
        const __m128i a = _mm_mullo_epi16(sa, alpha16);
        c.inv[half] = _mm_sub_epi16(coverageFull, a);
        const __m128i lo = _mm_mullo_epi16(s16, a), hi = _mm_mulhi_epu16(s16, a);
        c.share[half][0] = _mm_add_epi32(_mm_unpacklo_epi16(lo, hi), half32);
        c.share[half][1] = _mm_add_epi32(_mm_unpackhi_epi16(lo, hi), half32);
    }
    return c;
}

inline __m128i blend4Solid(const SolidAlpha& c, __m128i d) {
    const __m128i zero = _mm_setzero_si128(), bias32 = _mm_set1_epi32(32768), bias16 = _mm_set1_epi16(short(-32768));
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m128i d16 = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        const __m128i lo = _mm_mullo_epi16(d16, c.inv[half]), hi = _mm_mulhi_epu16(d16, c.inv[half]);
        const __m128i x0 = _mm_srli_epi32(_mm_add_epi32(c.share[half][0], _mm_unpacklo_epi16(lo, hi)), 8);
        const __m128i x1 = _mm_srli_epi32(_mm_add_epi32(c.share[half][1], _mm_unpackhi_epi16(lo, hi)), 8);
        const __m128i n = _mm_add_epi16(_mm_packs_epi32(_mm_sub_epi32(x0, bias32), _mm_sub_epi32(x1, bias32)), bias16);
        out[half] = div255x8(n);
    }
    return _mm_or_si128(_mm_packus_epi16(out[0], out[1]), _mm_set1_epi32(int(0xFF000000u)));
}
#endif

#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORB_WIDE_BLEND 1
// Eight pixels at a time with AVX2 (blend_wide.cpp), the same sums; as many whole groups of
// eight as fit. Only where wideBlending() says the processor has it.
int blendRun8(Pixel* dst, const Pixel* src, bool sameSource, int n, int alpha256);
bool wideBlending();
// A turned sprite's row with AVX2: destination pixel k takes the image pixel at
// (u + k*uStep, v + k*vStep) in fixed point with 32 fractional bits (every one inside the
// image), gathered eight at a time and blended as blendRun8 does; as many whole groups of
// eight as fit.
int gatherBlend8(Pixel* dst, const Pixel* image, int width, std::int64_t u, std::int64_t v, std::int64_t uStep,
                 std::int64_t vStep, int n, int alpha256);
#endif

// As many whole groups of four as fit; returns how many pixels were done.
inline int blendRun4(Pixel* dst, const Pixel* src, bool sameSource, int n, int alpha256) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i alpha16 = _mm_set1_epi16(short(alpha256));
    const __m128i one = _mm_set1_epi32(int(src[0]));
#if defined(ORB_WIDE_BLEND)
    if (n >= 16 && wideBlending()) i = blendRun8(dst, src, sameSource, n, alpha256);
#endif
    if (sameSource && alpha256 < 256 && n - i >= 8) {
        const SolidAlpha c = solidAlpha(one, alpha16);
        for (; i + 4 <= n; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blend4Solid(c, d));
        }
        return i;
    }
    for (; i + 4 <= n; i += 4) {
        const __m128i s = sameSource ? one : _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), alpha256 >= 256 ? blend4Full(s, d) : blend4Alpha(s, d, alpha16));
    }
#else
    (void)dst, (void)src, (void)sameSource, (void)n, (void)alpha256;
#endif
    return i;
}

#if defined(ORB_WIDE_BLEND)
// Sixteen pixels a step with AVX2 moves, as many whole steps as fit; returns how many were copied.
std::size_t copyPixels16(Pixel* dst, const Pixel* src, std::size_t n);
#endif

// Copies n pixels with plain vector moves. A screen's worth through memcpy can take ten times
// as long on some processors (string moves between buffers at unlucky relative addresses,
// as heap blocks often are); this loop takes the same time wherever the buffers lie. Large
// blocks (the kept backdrop pictures) move 32 bytes at a time where the processor can.
inline void copyPixels(Pixel* dst, const Pixel* src, std::size_t n) {
    std::size_t i = 0;
#if defined(ORB_WIDE_BLEND)
    constexpr std::size_t kWideCopyFrom = 4096;  // pixels
    if (n >= kWideCopyFrom && wideBlending()) i = copyPixels16(dst, src, n);
#endif
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), b);
    }
#endif
    for (; i < n; ++i) dst[i] = src[i];
}

// A run of tinted source pixels onto the screen; opaque runs at full opacity are copies.
inline void blendRun(Pixel* dst, const Pixel* src, int n, bool opaque, int alpha256) {
    if (opaque && alpha256 >= 256) {
        copyPixels(dst, src, std::size_t(n));
        return;
    }
    if (alpha256 <= 0) return;
    for (int i = blendRun4(dst, src, false, n, alpha256); i < n; ++i) blendOnto(dst[i], src[i], alpha256);
}

// One source pixel over n destination pixels.
inline void fillRun(Pixel* dst, int n, Pixel src, int alpha256) {
    const unsigned sa = pixelA(src);
    if (sa == 0 || alpha256 <= 0) return;
    if (sa == 255 && alpha256 >= 256) {
        std::fill(dst, dst + n, src);
        return;
    }
    for (int i = blendRun4(dst, &src, true, n, alpha256); i < n; ++i) blendOnto(dst[i], src, alpha256);
}

}  // namespace orb::blend
