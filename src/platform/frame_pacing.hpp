#pragma once
// The deadline arithmetic of the windowed loop, kept apart from SDL so it can be checked:
// each frame's deadline lies one period of the present frame rate after the last, so a
// rate that changes every frame (slow motion: 58, 56 … 30) still gives evenly spaced frames.
#include <cstdint>

namespace orb {

constexpr double kDefaultFrameRate = 60;
constexpr std::uint64_t kStallPeriods = 4;  // this far behind, count again from now instead of racing

// Counter ticks of one frame at `fps` frames per second.
inline std::uint64_t framePeriod(std::uint64_t ticksPerSecond, double fps) {
    return std::uint64_t(double(ticksPerSecond) / (fps > 0 ? fps : kDefaultFrameRate));
}

// How many vertical blanks a frame at 60 frames a second lasts on a display that refreshes
// `refreshHz` times a second: 0 where that is not a whole number (or the rate is unknown), and
// the timer paces the frames instead, since waiting for blanks there would judder.
constexpr int blanksPerFrame(int refreshHz) {
    return refreshHz >= 60 && refreshHz % 60 == 0 ? refreshHz / 60 : 0;
}

// The deadline of the next frame, given the last deadline and the present counter.
inline std::uint64_t nextDeadline(std::uint64_t last, std::uint64_t now, std::uint64_t ticksPerSecond, double fps) {
    const std::uint64_t period = framePeriod(ticksPerSecond, fps);
    const std::uint64_t next = last + period;
    return now > next + kStallPeriods * period ? now : next;
}

}  // namespace orb
