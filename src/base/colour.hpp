#pragma once
// Colours. The rules write them as 0xRRGGBB; the runtime's form (tints, solidColor) is
// 0xBBGGRR. Dumps show tints in the rules' form.
#include <cstdint>

namespace orb {

// 0xRRGGBB to the runtime's colour form 0xBBGGRR; bits above 24 are dropped.
constexpr std::uint32_t hexColor(std::uint32_t v) {
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}
// A runtime colour in the rules' form, as dumps show it: the same swap back.
constexpr double rulesColour(std::uint32_t c) { return double(hexColor(c)); }

}  // namespace orb
