#pragma once
// The one way reals become integers where the real may come from outside (settings files,
// room files, --set) or may grow without bound.
#include <cmath>
#include <limits>

namespace orb {

// Truncates toward zero as a cast does, but NaN gives 0 and a value beyond the integer
// type's range gives its nearest end, where a plain cast would be undefined.
template <class Int = int>
constexpr Int clampToInt(double v) {
    static_assert(std::numeric_limits<Int>::is_integer);
    if (v != v) return 0;
    // Both ends are powers of two (or one less, exact in a double for 32-bit types), so the
    // comparisons are exact; a 64-bit maximum rounds up to 2^63, which no Int can hold.
    constexpr double lo = double(std::numeric_limits<Int>::min());
    constexpr double hi = double(std::numeric_limits<Int>::max());
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hi) return std::numeric_limits<Int>::max();
    return Int(v);
}
template <class Int = int>
inline Int floorToInt(double v) { return clampToInt<Int>(std::floor(v)); }
template <class Int = int>
inline Int ceilToInt(double v) { return clampToInt<Int>(std::ceil(v)); }

}  // namespace orb
