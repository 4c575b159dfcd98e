// The portable real <-> text routines stand in for the standard library's where it lacks them
// (the browser build): they must read the same values and write the same text, or saved
// files, replays and dumps would differ between the two builds.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "base/real_chars.hpp"

namespace orb {
namespace {

std::string standardText(double v) {
    char b[64];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

std::string portableText(double v) {
    char b[64];
    const auto r = portable::realToChars(b, b + sizeof b, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(b, r.ptr);
}

double fromBits(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

TEST(RealChars, WritesTheStandardLibrarysShortestText) {
    const double table[] = {1, -1, 0.1, 0.25, 1.0 / 3, 2.0 / 3, 100, 1e5, 123456, 1e15, 1e16, 1e17, 1e21, 1e22,
                            1.5e300, 1e-5, 1e-4, 0.001, 5e-324, 2.2250738585072014e-308,
                            std::numeric_limits<double>::max(), 9007199254740993.0, 0.30000000000000004,
                            -0.0, 0.0, 1234567.125, 0.016666666666666666, 60, 144, -90.5};
    for (double v : table) EXPECT_EQ(portableText(v), standardText(v)) << standardText(v);
    // And a spread of bit patterns over every exponent (a fixed generator: the same each run).
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        const double v = fromBits(x);
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(portableText(v), standardText(v)) << "bits " << x;
    }
}

TEST(RealChars, ReadsAsTheStandardLibraryDoes) {
    struct Case {
        const char* text;
        std::errc ec;
        std::size_t used;  // characters read
    };
    const Case cases[] = {
        {"1", {}, 1}, {"-2.5", {}, 4}, {".5", {}, 2}, {"5.", {}, 2}, {"1e3", {}, 3}, {"1E-3x", {}, 4},
        {"1e", {}, 1}, {"1e+", {}, 1}, {"7.25 ", {}, 4}, {"inf", {}, 3}, {"-Infinity", {}, 9},
        {"nan", {}, 3}, {"0x10", {}, 1}, {"1e400", std::errc::result_out_of_range, 5},
        {"", std::errc::invalid_argument, 0}, {"-", std::errc::invalid_argument, 0},
        {"+1", std::errc::invalid_argument, 0}, {" 1", std::errc::invalid_argument, 0},
        {".", std::errc::invalid_argument, 0}, {"e5", std::errc::invalid_argument, 0},
        {"0.1000000000000000055511151231257827", {}, 36},
    };
    for (const Case& c : cases) {
        const char* end = c.text + std::strlen(c.text);
        double got = 42, want = 42;
        const auto p = portable::realFromChars(c.text, end, got);
        const auto s = std::from_chars(c.text, end, want);
        EXPECT_EQ(p.ec, c.ec) << c.text;
        EXPECT_EQ(p.ec, s.ec) << c.text;
        EXPECT_EQ(std::size_t(p.ptr - c.text), c.used) << c.text;
        EXPECT_EQ(p.ptr, s.ptr) << c.text;
        if (!std::isnan(want)) {
            EXPECT_EQ(realBits(got), realBits(want)) << c.text;
        }
    }
    // Every shortest text reads back as its value.
    std::uint64_t x = 0x2545F4914F6CDD1Dull;
    for (int i = 0; i < 5000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        const double v = fromBits(x);
        if (!std::isfinite(v)) continue;
        const std::string t = standardText(v);
        double back = 0;
        const auto r = portable::realFromChars(t.data(), t.data() + t.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << t;
        ASSERT_EQ(realBits(back), realBits(v)) << t;
    }
}

}  // namespace
}  // namespace orb
