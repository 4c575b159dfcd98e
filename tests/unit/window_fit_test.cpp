#include <gtest/gtest.h>

#include "platform/window_fit.hpp"

namespace orb {
namespace {

TEST(WindowFit, LargestWholeScaleThatFitsTheUsableArea) {
    const struct {
        int asked, usableW, usableH, scale;
    } kCases[] = {
        {4, 1920, 1040, 4},  // fits
        {4, 1366, 740, 3},   // 1536x864 would be clipped by a 1366x768 screen
        {8, 1366, 740, 3},
        {2, 1366, 740, 2},   // smaller than asked is never enlarged
        {4, 800, 600, 2},
        {3, 300, 200, 1},    // a display smaller than the canvas still gets scale 1
        {0, 1920, 1040, 1},  // stored settings out of range
        {99, 4000, 3000, 8},
        {-5, 1920, 1040, 1},
        {4, 0, 0, 4},        // display size unknown: as asked
    };
    for (const auto& c : kCases)
        EXPECT_EQ(fittingWindowScale(c.asked, 384, 216, c.usableW, c.usableH), c.scale)
            << c.asked << " on " << c.usableW << "x" << c.usableH;
}

}  // namespace
}  // namespace orb
