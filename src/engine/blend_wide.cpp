// Blending eight pixels at a time where the processor has AVX2, chosen at run time (the build
// itself targets SSE2 only). The sums are those of the four-pixel routines in blend.hpp, lane
// for lane, so the pixels are the same on every processor.
#include "engine/blend.hpp"

#if defined(ORB_WIDE_BLEND)
#include <immintrin.h>

namespace orb::blend {

namespace {

// n / 255 rounded down in each unsigned 16-bit lane, as div255x8.
__attribute__((target("avx2"))) inline __m256i div255x16(__m256i n) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(n, _mm256_set1_epi16(short(0x8081))), 7);
}

__attribute__((target("avx2"))) inline __m256i blend8Full(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255), round = _mm256_set1_epi16(127);
    __m256i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m256i s16 = half ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
        const __m256i d16 = half ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
        const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
        __m256i m = _mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_mullo_epi16(d16, _mm256_sub_epi16(full, a)));
        out[half] = div255x16(_mm256_add_epi16(m, round));
    }
    return _mm256_or_si256(_mm256_packus_epi16(out[0], out[1]), _mm256_set1_epi32(int(0xFF000000u)));
}

__attribute__((target("avx2"))) inline __m256i blend8Alpha(__m256i s, __m256i d, __m256i alpha16) {
    const __m256i zero = _mm256_setzero_si256(), coverageFull = _mm256_set1_epi16(short(65280u - 65536u));
    const __m256i half32 = _mm256_set1_epi32(32640), bias32 = _mm256_set1_epi32(32768);
    const __m256i bias16 = _mm256_set1_epi16(short(-32768));
    __m256i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m256i s16 = half ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
        const __m256i d16 = half ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
        const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
        const __m256i a = _mm256_mullo_epi16(sa, alpha16);
        const __m256i inv = _mm256_sub_epi16(coverageFull, a);
        const __m256i p1lo = _mm256_mullo_epi16(s16, a), p1hi = _mm256_mulhi_epu16(s16, a);
        const __m256i p2lo = _mm256_mullo_epi16(d16, inv), p2hi = _mm256_mulhi_epu16(d16, inv);
        __m256i n32[2];
        for (int q = 0; q < 2; ++q) {
            const __m256i x1 = q ? _mm256_unpackhi_epi16(p1lo, p1hi) : _mm256_unpacklo_epi16(p1lo, p1hi);
            const __m256i x2 = q ? _mm256_unpackhi_epi16(p2lo, p2hi) : _mm256_unpacklo_epi16(p2lo, p2hi);
            const __m256i x = _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(x1, x2), half32), 8);
            n32[q] = _mm256_sub_epi32(x, bias32);
        }
        const __m256i n = _mm256_add_epi16(_mm256_packs_epi32(n32[0], n32[1]), bias16);
        out[half] = div255x16(n);
    }
    return _mm256_or_si256(_mm256_packus_epi16(out[0], out[1]), _mm256_set1_epi32(int(0xFF000000u)));
}

// One source pixel over eight at opacity below full, as blend8Alpha: with the same pixel in
// every lane, the source's share of each sum (s*a + 32640, 32-bit) and the destination's
// coverage (65280 - a, 16-bit) are the same for every half and quarter, worked out once.
struct Solid8 {
    __m256i inv, share;
};

__attribute__((target("avx2"))) inline Solid8 solid8(Pixel src, int alpha256) {
    const __m256i s16 = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(src)), _mm256_setzero_si256());
    const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    const __m256i a = _mm256_mullo_epi16(sa, _mm256_set1_epi16(short(alpha256)));
    const __m256i lo = _mm256_mullo_epi16(s16, a), hi = _mm256_mulhi_epu16(s16, a);
    return {_mm256_sub_epi16(_mm256_set1_epi16(short(65280u - 65536u)), a),
            _mm256_add_epi32(_mm256_unpacklo_epi16(lo, hi), _mm256_set1_epi32(32640))};
}

__attribute__((target("avx2"))) inline __m256i blend8Solid(const Solid8& c, __m256i d) {
    const __m256i zero = _mm256_setzero_si256(), bias32 = _mm256_set1_epi32(32768);
    const __m256i bias16 = _mm256_set1_epi16(short(-32768));
    __m256i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m256i d16 = half ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
        const __m256i lo = _mm256_mullo_epi16(d16, c.inv), hi = _mm256_mulhi_epu16(d16, c.inv);
        const __m256i x0 = _mm256_srli_epi32(_mm256_add_epi32(c.share, _mm256_unpacklo_epi16(lo, hi)), 8);
        const __m256i x1 = _mm256_srli_epi32(_mm256_add_epi32(c.share, _mm256_unpackhi_epi16(lo, hi)), 8);
        const __m256i n = _mm256_add_epi16(
            _mm256_packs_epi32(_mm256_sub_epi32(x0, bias32), _mm256_sub_epi32(x1, bias32)), bias16);
        out[half] = div255x16(n);
    }
    return _mm256_or_si256(_mm256_packus_epi16(out[0], out[1]), _mm256_set1_epi32(int(0xFF000000u)));
}

}  // namespace

__attribute__((target("avx2"))) int blendRun8(Pixel* dst, const Pixel* src, bool sameSource, int n, int alpha256) {
    const __m256i alpha16 = _mm256_set1_epi16(short(alpha256));
    const __m256i one = _mm256_set1_epi32(int(src[0]));
    int i = 0;
    if (sameSource && alpha256 < 256) {
        const Solid8 c = solid8(src[0], alpha256);
        for (; i + 8 <= n; i += 8) {
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blend8Solid(c, d));
        }
        return i;
    }
    for (; i + 8 <= n; i += 8) {
        const __m256i s = sameSource ? one : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            alpha256 >= 256 ? blend8Full(s, d) : blend8Alpha(s, d, alpha16));
    }
    return i;
}

__attribute__((target("avx2"))) int gatherBlend8(Pixel* dst, const Pixel* image, int width, std::int64_t u,
                                                 std::int64_t v, std::int64_t uStep, std::int64_t vStep, int n,
                                                 int alpha256) {
    constexpr int kFraction = 32;
    const __m256i alpha16 = _mm256_set1_epi16(short(alpha256));
    const std::size_t w = std::size_t(width);
    auto at = [image, w](std::int64_t uu, std::int64_t vv) {
        return image[std::size_t(vv >> kFraction) * w + std::size_t(uu >> kFraction)];
    };
    alignas(32) Pixel row[8];
    // A clear pixel never takes the kept share (such steps draw nothing), so it marks none kept.
    Pixel solidPixel = 0;
    Solid8 solid{};
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // The coordinates move in a straight line, so a group whose first and last pixels lie in
        // one source pixel lies in it throughout (the usual case for a sprite scaled up).
        const std::int64_t uLast = u + 7 * uStep, vLast = v + 7 * vStep;
        __m256i s;
        if ((u >> kFraction) == (uLast >> kFraction) && (v >> kFraction) == (vLast >> kFraction)) {
            // One source pixel: nothing to do where it is clear, and the source's share of the
            // sums kept from the last such step while the pixel stays the same.
            const Pixel one = at(u, v);
            const unsigned alpha = pixelA(one);
            if (alpha != 0 && alpha256 < 256) {
                if (one != solidPixel) solid = solid8(one, alpha256), solidPixel = one;
                const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blend8Solid(solid, d));
            } else if (alpha == 255) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_set1_epi32(int(one)));
            } else if (alpha != 0) {
                const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blend8Full(_mm256_set1_epi32(int(one)), d));
            }
            u += 8 * uStep, v += 8 * vStep;
            continue;
        } else {
            for (int k = 0; k < 8; ++k) row[k] = at(u + k * uStep, v + k * vStep);
            s = _mm256_load_si256(reinterpret_cast<const __m256i*>(row));
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            alpha256 >= 256 ? blend8Full(s, d) : blend8Alpha(s, d, alpha16));
        u += 8 * uStep, v += 8 * vStep;
    }
    return i;
}

bool wideBlending() {
    // The processor is asked once, on the first call.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

__attribute__((target("avx2"))) std::size_t copyPixels16(Pixel* dst, const Pixel* src, std::size_t n) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 8), b);
    }
    return i;
}

}  // namespace orb::blend

#endif
