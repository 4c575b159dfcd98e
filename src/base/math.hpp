#pragma once
// Degree trigonometry and the one tolerance helper for real comparisons; the checked
// real-to-integer conversions come with it from base/checked_int.hpp. The trigonometry is
// our own (base/portable_math.hpp), never the C library's, so play computes the same numbers
// on every machine and in the browser.
#include <cmath>

#include "base/checked_int.hpp"
#include "base/portable_math.hpp"

namespace orb {

constexpr double kPi = 3.14159265358979323846;
// Rounding error that repeated decimal steps build up (0.25 - 10*0.025, 20*0.05) stays far below this.
constexpr double kRealTolerance = 1e-9;

inline bool nearlyEqual(double a, double b) { return std::fabs(a - b) <= kRealTolerance; }
inline bool atOrBelow(double a, double b) { return a < b || nearlyEqual(a, b); }
inline bool atOrAbove(double a, double b) { return a > b || nearlyEqual(a, b); }

// Cosine and sine of an angle in degrees, exact at multiples of 90.
inline double dcos(double deg) {
    if (deg == 0.0) return 1.0;
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    if (r == 0.0) return 1.0;
    if (r == 90.0) return 0.0;
    if (r == 180.0) return -1.0;
    if (r == 270.0) return 0.0;
    return portable::cos(r * kPi / 180.0);
}
inline double dsin(double deg) {
    if (deg == 0.0) return 0.0;
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    if (r == 0.0) return 0.0;
    if (r == 90.0) return 1.0;
    if (r == 180.0) return 0.0;
    if (r == 270.0) return -1.0;
    return portable::sin(r * kPi / 180.0);
}

// Direction from (x1, y1) to (x2, y2) in degrees, 0 .. 360, counter-clockwise with y growing down.
inline double pointDirection(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y1 - y2;
    if (dx == 0.0 && dy == 0.0) return 0.0;
    if (dy == 0.0) return dx > 0 ? 0.0 : 180.0;
    if (dx == 0.0) return dy > 0 ? 90.0 : 270.0;
    double a = portable::atan2(dy, dx) * 180.0 / kPi;
    if (a < 0) a += 360.0;
    if (a >= 360.0) a -= 360.0;
    return a;
}

inline double pointDistance(double x1, double y1, double x2, double y2) {
    return portable::hypot(x2 - x1, y2 - y1);
}

inline double clampReal(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace orb
