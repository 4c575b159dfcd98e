// Our own trigonometry must give the browser's C library's bits, not just close values: the
// cases below are arguments where glibc and the browser's C library part in the last bit
// (recorded from the stored replays' play), each with the browser's result.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/math.hpp"
#include "base/portable_math.hpp"

namespace orb {
namespace {

double real(std::uint64_t bits) { return std::bit_cast<double>(bits); }
std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

struct Case {
    const char* fn;
    std::uint64_t a, b, want;
};

double evaluate(const Case& c) {
    const std::string_view fn = c.fn;
    if (fn == "sin") return portable::sin(real(c.a));
    if (fn == "cos") return portable::cos(real(c.a));
    if (fn == "atan2") return portable::atan2(real(c.a), real(c.b));
    return portable::hypot(real(c.a), real(c.b));
}

TEST(PortableMath, GivesTheBrowsersBitsWhereTheCLibrariesPart) {
    const Case cases[] = {
        {"sin", 0x3fd26712daee5221, 0, 0x3fd2266c48dbb97f},
        {"sin", 0x3fb6e327841e0aa6, 0, 0x3fb6db5a2388b949},
        {"sin", 0x3fd5c2481e1d1206, 0, 0x3fd55797148a6bb1},
        {"cos", 0x3fe555bc51c5d217, 0, 0x3fe925bd5af0c8d7},
        {"cos", 0x3fd1df46a2529d42, 0, 0x3feec2a7e35e7b7f},
        {"cos", 0x3fe7ae3d9713dd1e, 0, 0x3fe7a16d18316e46},
        {"atan2", 0x3fc5714000000000, 0x403f363e80000000, 0x3f75fbcd1072a589},
        {"atan2", 0x3fb8000000000000, 0x3feb000000000000, 0x3fbc54081a02142f},
        {"atan2", 0x3fc7fd6000000000, 0x404e3dffe0000000, 0x3f696251add85436},
        {"hypot", 0x3f81a896122a5555, 0xc009411ae21aba8b, 0x400941210e90213c},
        {"hypot", 0x3f5a08c9138c745d, 0xc0310638d04a7905, 0x40310638d188f9b1},
        {"hypot", 0x3f87dc2431994f46, 0xc00ac62ef268a25d, 0x400ac639940d32c1},
        // Huge arguments take the long reduction by the digits of 2/pi.
        {"sin", 0x4480f0cf064dd592, 0, 0xbfeb453ab76bf397},  // 1e22
        {"cos", 0x7e37e43c8800759c, 0, 0xbfe2699022adc4c1},  // 1e300
        {"sin", 0x4130000080000000, 0, 0x3fe7c2bb1d7c0924},  // 2^20 + 0.5
        {"cos", 0xc1e65a0bc0000000, 0, 0xbfc4917f746fa4f0},  // -3e9
    };
    for (const Case& c : cases)
        EXPECT_EQ(bitsOf(evaluate(c)), c.want) << c.fn << " of " << std::hexfloat << real(c.a) << ", " << real(c.b);
}

// A slip in the copied code shows as a wrong value, not a last bit: over a sweep of every
// quadrant and range the results stay within two units in the last place of the C library's.
TEST(PortableMath, StaysWithinTwoUlpsOfTheCLibraryEverywhere) {
    const auto ulpsApart = [](double a, double b) {
        const auto ia = static_cast<std::int64_t>(bitsOf(a)), ib = static_cast<std::int64_t>(bitsOf(b));
        return ia > ib ? ia - ib : ib - ia;
    };
    for (double x = -1e4; x < 1e4; x += 0.37731) {
        ASSERT_LE(ulpsApart(portable::sin(x), std::sin(x)), 2) << x;
        ASSERT_LE(ulpsApart(portable::cos(x), std::cos(x)), 2) << x;
        const double y = 7.3 - x * 0.61;
        ASSERT_LE(ulpsApart(portable::atan2(y, x), std::atan2(y, x)), 2) << y << ", " << x;
        ASSERT_LE(ulpsApart(portable::hypot(y, x), std::hypot(y, x)), 2) << y << ", " << x;
    }
}

TEST(PortableMath, SpecialValues) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(bitsOf(portable::sin(-0.0)), bitsOf(-0.0));
    EXPECT_EQ(portable::cos(0.0), 1.0);
    EXPECT_TRUE(std::isnan(portable::sin(inf)));
    EXPECT_TRUE(std::isnan(portable::cos(nan)));
    EXPECT_EQ(portable::atan2(0.0, -1.0), kPi);
    EXPECT_EQ(portable::atan2(-1.0, 0.0), -kPi / 2);
    EXPECT_EQ(portable::atan2(inf, inf), kPi / 4);
    EXPECT_EQ(portable::hypot(3.0, -4.0), 5.0);
    EXPECT_EQ(portable::hypot(nan, inf), inf);
    EXPECT_EQ(portable::hypot(1e300, 1e300), std::hypot(1e300, 1e300));  // no overflow on the way
}

// The degree helpers play uses keep their exact quarter turns on top of it.
TEST(PortableMath, DegreeHelpersStayExactAtQuarterTurns) {
    const struct {
        double deg, cos, sin;
    } cases[] = {{0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {270, 0, -1}, {-90, 0, -1}, {450, 0, 1}, {720, 1, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(dcos(c.deg), c.cos) << c.deg;
        EXPECT_EQ(dsin(c.deg), c.sin) << c.deg;
    }
    EXPECT_NEAR(pointDirection(0, 0, 1, -1), 45.0, 1e-12);
    EXPECT_EQ(pointDistance(1, 1, 4, 5), 5.0);
}

}  // namespace
}  // namespace orb
