#pragma once
#include <string>
namespace orb {
// Frames (60 per second) as minutes:seconds.hundredths. The run clock form always writes
// two digits of hundredths; the short form writes them as a plain number.
std::string timeText(double frames, bool runClockForm);
inline std::string framesToTimeDisp(double frames) { return timeText(frames, false); }
}  // namespace orb
