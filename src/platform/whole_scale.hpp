#pragma once
// The picture enlarged by a whole number with nearest pixels, written straight into the
// window's own pixels: each source pixel becomes a square of scale x scale. One destination
// row is filled per source row and copied down to the rows under it, so most of the work is
// plain row copies.
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace orb {

// src: width x height pixels, rows one after another. dst points at the top-left pixel of
// the enlarged picture, rows pitch pixels apart.
inline void scaleWhole(const std::uint32_t* src, int width, int height, int scale, std::uint32_t* dst,
                       std::ptrdiff_t pitch) {
    if (width <= 0 || height <= 0 || scale <= 0) return;
    const std::size_t outWidth = std::size_t(width) * std::size_t(scale);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* s = src + std::ptrdiff_t(y) * width;
        std::uint32_t* first = dst + std::ptrdiff_t(y) * scale * pitch;
        if (scale == 1) {
            std::copy_n(s, width, first);
            continue;
        }
        std::uint32_t* d = first;
        for (int x = 0; x < width; ++x, d += scale) std::fill_n(d, scale, s[x]);
        for (int r = 1; r < scale; ++r) std::copy_n(first, outWidth, first + r * pitch);
    }
}

}  // namespace orb
