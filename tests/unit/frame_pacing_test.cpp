// The windowed loop's frame deadlines while slow motion changes the rate every frame.
#include <gtest/gtest.h>

#include "platform/frame_pacing.hpp"

namespace orb {
namespace {

constexpr std::uint64_t kTicks = 1'000'000'000;  // a nanosecond counter

TEST(FramePacing, EachFrameLastsOnePeriodOfItsOwnRateWithoutDrift) {
    std::uint64_t deadline = 0;
    std::uint64_t expected = 0;
    for (double fps = 58; fps >= 30; fps -= 2) {
        const std::uint64_t next = nextDeadline(deadline, deadline, kTicks, fps);
        EXPECT_EQ(next - deadline, kTicks / std::uint64_t(fps)) << fps;
        expected += std::uint64_t(double(kTicks) / fps);
        deadline = next;
    }
    EXPECT_EQ(deadline, expected);
    // Held at 30 for one second of frames: one second passes, to within a tick a frame.
    const std::uint64_t start = deadline;
    for (int i = 0; i < 30; ++i) deadline = nextDeadline(deadline, deadline, kTicks, 30);
    EXPECT_NEAR(double(deadline - start), double(kTicks), 30);
}

TEST(FramePacing, AStallCountsAgainFromNowAndABadRateMeans60) {
    const std::uint64_t period = framePeriod(kTicks, 60);
    EXPECT_EQ(framePeriod(kTicks, 0), period);
    EXPECT_EQ(framePeriod(kTicks, -5), period);
    EXPECT_EQ(nextDeadline(0, 3 * period, kTicks, 60), period) << "a little behind: catch up";
    EXPECT_EQ(nextDeadline(0, 10 * period, kTicks, 60), 10 * period) << "far behind: start again";
}

// Frames wait for the vertical blank only where a 60 Hz frame lasts a whole number of them.
TEST(FramePacing, VerticalBlankOnlyAtSixtyHertzOrAWholeMultiple) {
    const struct { int hz, blanks; } kCases[] = {{0, 0}, {30, 0}, {59, 0}, {60, 1}, {75, 0}, {90, 0},
                                                 {120, 2}, {144, 0}, {165, 0}, {180, 3}, {240, 4}, {-60, 0}};
    for (const auto& c : kCases) EXPECT_EQ(blanksPerFrame(c.hz), c.blanks) << c.hz << " Hz";
}

}  // namespace
}  // namespace orb
