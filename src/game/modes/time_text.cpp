/*
 * Turns a frame count into clock text by integer division, with fractions of a frame dropped and
 * negative counts shown as zero.
 */
#include "game/modes/time_text.hpp"

#include <cmath>

#include "base/math.hpp"

namespace orb {

namespace {
constexpr long long kFramesPerMinute = 3600, kFramesPerSecond = 60;

std::string twoDigits(long long v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

std::string timeText(double frames, bool runClockForm) {
    const long long n = frames > 0 ? floorToInt<long long>(frames) : 0;
    long long m = n / kFramesPerMinute;
    long long s = (n % kFramesPerMinute) / kFramesPerSecond;
    // The 0 to 59 leftover frames scale to 0 to 98: 59 * 10 / 6 = 98.
    long long h = (n % kFramesPerSecond) * 10 / 6;
    return twoDigits(m) + ":" + twoDigits(s) + "." + (runClockForm ? twoDigits(h) : std::to_string(h));
}

}  // namespace orb
