#pragma once
// A picture made `shrink` times smaller, each pixel the mean of its shrink×shrink block,
// for the developer tools that write thumbnails and contact sheets.
#include <cstddef>
#include <vector>

#include "base/image.hpp"

namespace orb::tools {

// w and h become the new size.
inline std::vector<orb::Pixel> shrunk(const std::vector<orb::Pixel>& in, int& w, int& h, int shrink) {
    const int sw = w / shrink, sh = h / shrink;
    std::vector<orb::Pixel> out(std::size_t(sw) * std::size_t(sh));
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            unsigned sum[4] = {};
            for (int dy = 0; dy < shrink; ++dy)
                for (int dx = 0; dx < shrink; ++dx) {
                    const orb::Pixel p = in[std::size_t(y * shrink + dy) * std::size_t(w) + std::size_t(x * shrink + dx)];
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFFu;
                }
            const unsigned n = unsigned(shrink * shrink);
            orb::Pixel mean = 0;
            for (int c = 0; c < 4; ++c) mean |= orb::Pixel(sum[c] / n) << (8 * c);
            out[std::size_t(y) * std::size_t(sw) + std::size_t(x)] = mean;
        }
    w = sw;
    h = sh;
    return out;
}

}  // namespace orb::tools
