#pragma once
// Word access to doubles for the copied C library routines (what its internal libm.h offers),
// by memcpy: the browser build's standard library has no std::bit_cast.
#include <cstdint>
#include <cstring>

namespace orb::portable::detail {

inline std::uint64_t bitsOf(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}
inline double realOf(std::uint64_t u) {
    double x;
    std::memcpy(&x, &u, sizeof x);
    return x;
}
inline std::uint32_t highWord(double x) { return static_cast<std::uint32_t>(bitsOf(x) >> 32); }
inline std::uint32_t lowWord(double x) { return static_cast<std::uint32_t>(bitsOf(x)); }

// The argument reduction of sin and cos: x minus the nearest multiple of pi/2 as y[0] + y[1],
// and which multiple (its low bits choose the quadrant).
int remPio2(double x, double* y);
// The reduction for huge arguments (|x| at or above 2^20 * pi/2), by Payne and Hanek's method.
int remPio2Large(const double* x, double* y, int e0, int nx, int prec);
// The kernels on [-pi/4, pi/4]; y is the tail of the reduced argument.
double kernelSin(double x, double y, int iy);
double kernelCos(double x, double y);

}  // namespace orb::portable::detail
