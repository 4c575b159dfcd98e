#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/whole_scale.hpp"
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

// The canvas at the largest whole scale, centred, on window and full-screen sizes that are
// and are not whole multiples of it.
TEST(WindowFit, LetterboxCentresTheLargestWholeScale) {
    const struct {
        int w, h;
        CanvasPlace place;
    } kCases[] = {
        {1536, 864, {0, 0, 1536, 864, 4}},      // a whole multiple: no border
        {1920, 1080, {0, 0, 1920, 1080, 5}},
        {1366, 768, {107, 60, 1152, 648, 3}},   // borders on every side
        {2560, 1440, {128, 72, 2304, 1296, 6}},
        {2560, 1080, {320, 0, 1920, 1080, 5}},  // wide: borders left and right only
        {1600, 1200, {32, 168, 1536, 864, 4}},  // tall: above and below only
        {300, 100, {-42, -58, 384, 216, 1}},    // smaller than the canvas: scale 1, clipped evenly
    };
    for (const auto& c : kCases) {
        const CanvasPlace p = letterbox(c.w, c.h, 384, 216);
        EXPECT_EQ(std::tie(p.x, p.y, p.width, p.height, p.scale),
                  std::tie(c.place.x, c.place.y, c.place.width, c.place.height, c.place.scale))
            << c.w << "x" << c.h;
    }
}

// Mouse and touch positions, in window units, on the canvas through the border and the
// drawable's own pixel density.
TEST(WindowFit, WindowPointsMapThroughTheLetterboxToTheCanvas) {
    const struct {
        int windowW, windowH, outW, outH;
        double wx, wy, cx, cy;
    } kCases[] = {
        {1366, 768, 1366, 768, 107, 60, 0, 0},              // the canvas's top-left corner
        {1366, 768, 1366, 768, 107 + 576, 60 + 324, 192, 108},  // its centre
        {1366, 768, 1366, 768, 1259, 708, 384, 216},        // its bottom-right edge
        {1366, 768, 1366, 768, 50, 30, -19, -10},           // on the border: off the canvas
        {683, 384, 1366, 768, 53.5, 30, 0, 0},              // a high-density screen: 2 pixels a unit
        {683, 384, 1366, 768, 341.5, 192, 192, 108},
        {1536, 864, 1536, 864, 6, 6, 1.5, 1.5},             // no border at a whole scale
    };
    for (const auto& c : kCases) {
        const CanvasPlace place = letterbox(c.outW, c.outH, 384, 216);
        CanvasPoint p;
        ASSERT_TRUE(windowToCanvas(place, 384, 216, c.windowW, c.windowH, c.outW, c.outH, c.wx, c.wy, p));
        EXPECT_NEAR(p.x, c.cx, 1e-9) << c.windowW << "x" << c.windowH << " at " << c.wx << "," << c.wy;
        EXPECT_NEAR(p.y, c.cy, 1e-9) << c.windowW << "x" << c.windowH << " at " << c.wx << "," << c.wy;
    }
    CanvasPoint p;
    EXPECT_FALSE(windowToCanvas(letterbox(1366, 768, 384, 216), 384, 216, 0, 0, 1366, 768, 10, 10, p))
        << "a window of unknown size maps nothing";
}

// Each picture pixel becomes a whole square in the window, rows a pitch apart; the pixels
// beside the picture (the borders) stay as they were.
TEST(WindowFit, WholeScalingFillsSquaresAndLeavesTheBordersAlone) {
    constexpr int w = 5, h = 3;
    std::vector<std::uint32_t> src(w * h);
    for (int i = 0; i < w * h; ++i) src[std::size_t(i)] = 0xFF000000u | std::uint32_t(i * 0x010203);
    for (int scale : {1, 2, 3}) {
        const int pitch = w * scale + 7, rows = h * scale + 2, left = 3, top = 1;
        std::vector<std::uint32_t> out(std::size_t(pitch * rows), 0xDEADBEEFu);
        scaleWhole(src.data(), w, h, scale, out.data() + top * pitch + left, pitch);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < pitch; ++x) {
                const bool inside = x >= left && x < left + w * scale && y >= top && y < top + h * scale;
                const std::uint32_t want =
                    inside ? src[std::size_t((y - top) / scale * w + (x - left) / scale)] : 0xDEADBEEFu;
                ASSERT_EQ(out[std::size_t(y * pitch + x)], want) << "scale " << scale << " at " << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace orb
