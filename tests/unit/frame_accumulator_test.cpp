// The browser's loop steps whole game frames out of display refreshes: 60 frames a second of
// game time at any refresh rate, never two frames in one refresh of a 60 Hz display, and no
// burst of catching up after a hidden tab.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/frame_accumulator.hpp"

namespace orb {
namespace {

// Steps per refresh over `refreshes` refreshes at `hz`, each time stamp off its ideal by up
// to `jitterMs` (a fixed pattern), the game at `fps`.
std::vector<int> stepsPerRefresh(double hz, int refreshes, double jitterMs, double fps = 60) {
    FrameAccumulator acc;
    std::vector<int> steps;
    for (int i = 0; i <= refreshes; ++i) {
        const double wobble = jitterMs * std::sin(i * 2.399963);  // spread evenly over ±jitter
        acc.refresh(i * 1000.0 / hz + wobble, fps);
        int n = 0;
        while (acc.takeFrame(fps)) ++n;
        if (i > 0) steps.push_back(n);
    }
    return steps;
}

int total(const std::vector<int>& v) {
    int t = 0;
    for (int n : v) t += n;
    return t;
}

TEST(FrameAccumulator, SixtyGameFramesASecondAtCommonRefreshRates) {
    struct Case {
        double hz;
        double jitterMs;
        int most;  // frames a single refresh may step
    };
    const Case cases[] = {
        {60, 0, 1}, {60, 2, 1}, {59.94, 0.5, 1}, {60.05, 0.5, 1}, {120, 0, 1}, {120, 1, 1},
        {144, 0, 1}, {144, 1, 1}, {75, 0.5, 1}, {30, 1, 2},
    };
    for (const Case& c : cases) {
        const int refreshes = int(c.hz * 10);  // ten seconds
        const auto steps = stepsPerRefresh(c.hz, refreshes, c.jitterMs);
        int most = 0, fewest = 99;
        for (int n : steps) most = std::max(most, n), fewest = std::min(fewest, n);
        EXPECT_EQ(most, c.most) << c.hz << " Hz";
        if (c.hz <= 61) {
            EXPECT_EQ(fewest, c.most) << c.hz << " Hz: a refresh without its frame";
        }
        // A display within a refresh's snap of 60 Hz runs the game at its own rate; the rest
        // keep 600 frames in ten seconds.
        const int expected = std::fabs(c.hz - 60) < 1 ? refreshes : 600;
        EXPECT_NEAR(total(steps), expected, 1) << c.hz << " Hz";
    }
}

TEST(FrameAccumulator, SlowMotionLengthensEachFrame) {
    // At 30 frames a second of game time a 60 Hz display shows each frame twice, evenly.
    const auto steps = stepsPerRefresh(60, 600, 0.5, 30);
    EXPECT_EQ(total(steps), 300);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NE(steps[i], steps[i - 1]) << i;
}

TEST(FrameAccumulator, AHiddenTabIsNotCaughtUp) {
    FrameAccumulator acc;
    double t = 0;
    auto refresh = [&](double dt) {
        acc.refresh(t += dt, 60);
        int n = 0;
        while (acc.takeFrame(60)) ++n;
        return n;
    };
    refresh(0);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(refresh(1000.0 / 60), 1);
    EXPECT_EQ(refresh(5000), 1) << "five hidden seconds are one frame, not 300";
    for (int i = 0; i < 60; ++i) ASSERT_EQ(refresh(1000.0 / 60), 1) << i;
    // A slow refresh (a busy machine) is caught up, a few frames at most at once.
    EXPECT_EQ(refresh(50), 3);
    EXPECT_EQ(refresh(99), FrameAccumulator::kMostFramesPerRefresh);
    // A clock that goes back steps nothing and breaks nothing.
    EXPECT_EQ(refresh(-30), 0);
    EXPECT_LE(refresh(1000.0 / 60), 2);
}

}  // namespace
}  // namespace orb
