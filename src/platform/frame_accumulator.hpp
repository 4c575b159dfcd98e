#pragma once
// Whole game frames out of the display's refreshes, for a loop that is called once per
// refresh (the browser's requestAnimationFrame) instead of sleeping until a deadline: time
// is added refresh by refresh and a frame is stepped for each whole period of the game's
// frame rate it holds, so the game keeps its 60 frames a second on a 60, 120 or 144 Hz display.
//
// Two things keep a 60 Hz display from ever showing a frame skipped or stepped twice: the
// count starts half a 60 Hz period in (a quarter of a frame at 30, in slow motion), so the small jitter of refresh time stamps never crosses a
// period's end; and a refresh that lasted a whole number of periods to within kSnapMs
// counts as exactly that (a 59.94 Hz display then runs the game at its own pace
// instead of doubling a frame every 17 seconds). A long gap (a hidden tab, whose refreshes
// stop) is not caught up: the game goes on from where it was.
#include <cmath>

namespace orb {

class FrameAccumulator {
public:
    static constexpr double kSnapMs = 1.0;
    static constexpr double kLongestRefreshMs = 100;  // longer: a gap, not a slow refresh
    static constexpr int kMostFramesPerRefresh = 4;
    static constexpr double kFallbackFps = 60;

    // A refresh at `nowMs` (any clock in milliseconds) while the game runs at `fps`.
    void refresh(double nowMs, double fps) {
        const double period = periodOf(fps);
        if (!started_) {
            started_ = true, last_ = nowMs, due_ = periodOf(kFallbackFps) / 2;
            return;
        }
        double elapsed = nowMs - last_;
        last_ = nowMs;
        if (!(elapsed >= 0)) elapsed = 0;  // a clock that went back (or NaN)
        if (elapsed > kLongestRefreshMs) elapsed = period;
        const double whole = std::round(elapsed / period);
        if (whole >= 1 && std::fabs(elapsed - whole * period) <= kSnapMs) elapsed = whole * period;
        due_ += elapsed;
        const double most = kMostFramesPerRefresh * period + period / 2;
        if (due_ > most) due_ = most;
        taken_ = 0;
    }
    // Whether one more frame at `fps` (the rate may change from frame to frame) is due in
    // this refresh; if so it is counted as stepped.
    bool takeFrame(double fps) {
        const double period = periodOf(fps);
        if (taken_ >= kMostFramesPerRefresh || due_ < period) return false;
        due_ -= period;
        ++taken_;
        return true;
    }
    // Starts counting afresh at the next refresh (after the game was held).
    void restart() { started_ = false; }

private:
    static double periodOf(double fps) { return 1000.0 / (fps > 0 ? fps : kFallbackFps); }
    bool started_ = false;
    double last_ = 0;
    double due_ = 0;  // ms of game time not stepped yet
    int taken_ = 0;
};

}  // namespace orb
