// hypot: musl 1.2.2's src/math/hypot.c in C++, its arithmetic unchanged (word access through
// memcpy). The square root is IEEE's, correctly rounded on every target.
#include <cmath>
#include <cstdint>

#include "base/portable_math.hpp"
#include "base/portable_math/bits.hpp"

namespace orb::portable {
namespace {

// Doubles are evaluated as doubles on every target we build for.
constexpr double SPLIT = 0x1p27 + 1;

void sq(double* hi, double* lo, double x) {
    double xh, xl, xc;

    xc = x * SPLIT;
    xh = x - xc + xc;
    xl = x - xh;
    *hi = x * x;
    *lo = xh * xh - *hi + 2 * xh * xl + xl * xl;
}

}  // namespace

double hypot(double x, double y) {
    std::uint64_t ux = detail::bitsOf(x), uy = detail::bitsOf(y), ut;
    int ex, ey;
    double hx, lx, hy, ly, z;

    /* arrange |x| >= |y| */
    ux &= -1ULL >> 1;
    uy &= -1ULL >> 1;
    if (ux < uy) {
        ut = ux;
        ux = uy;
        uy = ut;
    }

    /* special cases */
    ex = static_cast<int>(ux >> 52);
    ey = static_cast<int>(uy >> 52);
    x = detail::realOf(ux);
    y = detail::realOf(uy);
    /* note: hypot(inf,nan) == inf */
    if (ey == 0x7ff) return y;
    if (ex == 0x7ff || uy == 0) return x;
    /* note: hypot(x,y) ~= x + y*y/x/2 with inexact for small y/x */
    /* 64 difference is enough for ld80 double_t */
    if (ex - ey > 64) return x + y;

    /* precise sqrt argument in nearest rounding mode without overflow */
    /* xh*xh must not overflow and xl*xl must not underflow in sq */
    z = 1;
    if (ex > 0x3ff + 510) {
        z = 0x1p700;
        x *= 0x1p-700;
        y *= 0x1p-700;
    } else if (ey < 0x3ff - 450) {
        z = 0x1p-700;
        x *= 0x1p700;
        y *= 0x1p700;
    }
    sq(&hx, &lx, x);
    sq(&hy, &ly, y);
    return z * std::sqrt(ly + lx + hy + hx);
}

}  // namespace orb::portable
