// The checked real-to-integer conversion every outside number goes through.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/checked_int.hpp"

namespace orb {
namespace {

// The table holds pairs on both sides of each int limit. 2147483647.9 truncates to INT_MAX and so
// still fits, while 2147483648.0 is the first whole value that has to clamp for int but passes
// unchanged as long long.
TEST(CheckedInt, ClampsWhereACastWouldBeUndefined) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int asInt;
        long long asLong;
    } kCases[] = {
        {0, 0, 0},
        {3.9, 3, 3},
        {-3.9, -3, -3},  // toward zero, as a cast
        {2147483647.0, INT_MAX, 2147483647LL},
        {2147483647.9, INT_MAX, 2147483647LL},
        {2147483648.0, INT_MAX, 2147483648LL},
        {-2147483648.9, INT_MIN, -2147483648LL},
        {3e9, INT_MAX, 3000000000LL},
        {-3e9, INT_MIN, -3000000000LL},
        {1e300, INT_MAX, LLONG_MAX},
        {-1e300, INT_MIN, LLONG_MIN},
        {9.3e18, INT_MAX, LLONG_MAX},
        {inf, INT_MAX, LLONG_MAX},
        {-inf, INT_MIN, LLONG_MIN},
        {nan, 0, 0},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(clampToInt(c.value), c.asInt) << c.value;
        EXPECT_EQ(clampToInt<long long>(c.value), c.asLong) << c.value;
    }
    // An unsigned target clamps at zero from below instead of wrapping round, and 5e9 is above
    // 4294967295.
    EXPECT_EQ(clampToInt<std::uint32_t>(-1.0), 0u);
    EXPECT_EQ(clampToInt<std::uint32_t>(5e9), UINT32_MAX);
    // Rounding must come before the conversion: truncating -0.5 first would give 0, not -1.
    EXPECT_EQ(floorToInt(-0.5), -1);
    EXPECT_EQ(ceilToInt(-0.5), 0);
    EXPECT_EQ(floorToInt(1e300), INT_MAX);
}

}  // namespace
}  // namespace orb
