// sin and cos of radians: musl 1.2.2's src/math/sin.c, cos.c, __sin.c, __cos.c and
// __rem_pio2.c, carried into C++ with their arithmetic unchanged (word access through
// memcpy; the floating-point exception side effects, which the game never reads,
// left out). Origin: FreeBSD /usr/src/lib/msun/src/{s_sin,s_cos,k_sin,k_cos,e_rem_pio2}.c.
/*
 * ====================================================
 * Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
 *
 * Developed at SunPro, a Sun Microsystems, Inc. business.
 * Permission to use, copy, modify, and distribute this
 * software is freely granted, provided that this notice
 * is preserved.
 * ====================================================
 *
 * Optimized by Bruce D. Evans.
 */
#include <cfloat>
#include <cstdint>

#include "base/portable_math.hpp"
#include "base/portable_math/bits.hpp"

namespace orb::portable {
namespace detail {
namespace {

// __sin: sin on [-pi/4, pi/4] by a polynomial of degree 13.
constexpr double S1 = -1.66666666666666324348e-01; /* 0xBFC55555, 0x55555549 */
constexpr double S2 = 8.33333333332248946124e-03;  /* 0x3F811111, 0x1110F8A6 */
constexpr double S3 = -1.98412698298579493134e-04; /* 0xBF2A01A0, 0x19C161D5 */
constexpr double S4 = 2.75573137070700676789e-06;  /* 0x3EC71DE3, 0x57B1FE7D */
constexpr double S5 = -2.50507602534068634195e-08; /* 0xBE5AE5E6, 0x8A2B9CEB */
constexpr double S6 = 1.58969099521155010221e-10;  /* 0x3DE5D93A, 0x5ACFD57C */

// __cos: cos on [-pi/4, pi/4] by a polynomial of degree 14.
constexpr double C1 = 4.16666666666666019037e-02;  /* 0x3FA55555, 0x5555554C */
constexpr double C2 = -1.38888888888741095749e-03; /* 0xBF56C16C, 0x16C15177 */
constexpr double C3 = 2.48015872894767294178e-05;  /* 0x3EFA01A0, 0x19CB1590 */
constexpr double C4 = -2.75573143513906633035e-07; /* 0xBE927E4F, 0x809C52AD */
constexpr double C5 = 2.08757232129817482790e-09;  /* 0x3E21EE9E, 0xBDB4B1C4 */
constexpr double C6 = -1.13596475577881948265e-11; /* 0xBDA8FAE9, 0xBE8838D4 */

// __rem_pio2 (doubles are evaluated as doubles on every target we build for).
constexpr double toint = 1.5 / DBL_EPSILON;
constexpr double pio4 = 0x1.921fb54442d18p-1;
constexpr double invpio2 = 6.36619772367581382433e-01; /* 0x3FE45F30, 0x6DC9C883 */
constexpr double pio2_1 = 1.57079632673412561417e+00;  /* 0x3FF921FB, 0x54400000 */
constexpr double pio2_1t = 6.07710050650619224932e-11; /* 0x3DD0B461, 0x1A626331 */
constexpr double pio2_2 = 6.07710050630396597660e-11;  /* 0x3DD0B461, 0x1A600000 */
constexpr double pio2_2t = 2.02226624879595063154e-21; /* 0x3BA3198A, 0x2E037073 */
constexpr double pio2_3 = 2.02226624871116645580e-21;  /* 0x3BA3198A, 0x2E000000 */
constexpr double pio2_3t = 8.47842766036889956997e-32; /* 0x397B839A, 0x252049C1 */

}  // namespace

double kernelSin(double x, double y, int iy) {
    double z, r, v, w;

    z = x * x;
    w = z * z;
    r = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
    v = z * x;
    if (iy == 0)
        return x + v * (S1 + z * r);
    else
        return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

double kernelCos(double x, double y) {
    double hz, z, r, w;

    z = x * x;
    w = z * z;
    r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
    hz = 0.5 * z;
    w = 1.0 - hz;
    return w + (((1.0 - w) - hz) + (z * r - x * y));
}

// The caller handles |x| ~<= pi/4, where no reduction is needed.
int remPio2(double x, double* y) {
    std::uint64_t ui = detail::bitsOf(x);
    double z, w, t, r, fn;
    double tx[3], ty[2];
    std::uint32_t ix;
    int sign, n, ex, ey, i;

    sign = static_cast<int>(ui >> 63);
    ix = static_cast<std::uint32_t>(ui >> 32 & 0x7fffffff);
    if (ix <= 0x400f6a7a) {             /* |x| ~<= 5pi/4 */
        if ((ix & 0xfffff) == 0x921fb)  /* |x| ~= pi/2 or 2pi/2 */
            goto medium;                /* cancellation -- use medium case */
        if (ix <= 0x4002d97c) {         /* |x| ~<= 3pi/4 */
            if (!sign) {
                z = x - pio2_1; /* one round good to 85 bits */
                y[0] = z - pio2_1t;
                y[1] = (z - y[0]) - pio2_1t;
                return 1;
            } else {
                z = x + pio2_1;
                y[0] = z + pio2_1t;
                y[1] = (z - y[0]) + pio2_1t;
                return -1;
            }
        } else {
            if (!sign) {
                z = x - 2 * pio2_1;
                y[0] = z - 2 * pio2_1t;
                y[1] = (z - y[0]) - 2 * pio2_1t;
                return 2;
            } else {
                z = x + 2 * pio2_1;
                y[0] = z + 2 * pio2_1t;
                y[1] = (z - y[0]) + 2 * pio2_1t;
                return -2;
            }
        }
    }
    if (ix <= 0x401c463b) {     /* |x| ~<= 9pi/4 */
        if (ix <= 0x4015fdbc) { /* |x| ~<= 7pi/4 */
            if (ix == 0x4012d97c) /* |x| ~= 3pi/2 */
                goto medium;
            if (!sign) {
                z = x - 3 * pio2_1;
                y[0] = z - 3 * pio2_1t;
                y[1] = (z - y[0]) - 3 * pio2_1t;
                return 3;
            } else {
                z = x + 3 * pio2_1;
                y[0] = z + 3 * pio2_1t;
                y[1] = (z - y[0]) + 3 * pio2_1t;
                return -3;
            }
        } else {
            if (ix == 0x401921fb) /* |x| ~= 4pi/2 */
                goto medium;
            if (!sign) {
                z = x - 4 * pio2_1;
                y[0] = z - 4 * pio2_1t;
                y[1] = (z - y[0]) - 4 * pio2_1t;
                return 4;
            } else {
                z = x + 4 * pio2_1;
                y[0] = z + 4 * pio2_1t;
                y[1] = (z - y[0]) + 4 * pio2_1t;
                return -4;
            }
        }
    }
    if (ix < 0x413921fb) { /* |x| ~< 2^20*(pi/2), medium size */
    medium:
        /* rint(x/(pi/2)) */
        fn = x * invpio2 + toint - toint;
        n = static_cast<std::int32_t>(fn);
        r = x - fn * pio2_1;
        w = fn * pio2_1t; /* 1st round, good to 85 bits */
        /* Matters with directed rounding. */
        if (r - w < -pio4) {
            n--;
            fn--;
            r = x - fn * pio2_1;
            w = fn * pio2_1t;
        } else if (r - w > pio4) {
            n++;
            fn++;
            r = x - fn * pio2_1;
            w = fn * pio2_1t;
        }
        y[0] = r - w;
        ey = static_cast<int>(detail::bitsOf(y[0]) >> 52 & 0x7ff);
        ex = static_cast<int>(ix >> 20);
        if (ex - ey > 16) { /* 2nd round, good to 118 bits */
            t = r;
            w = fn * pio2_2;
            r = t - w;
            w = fn * pio2_2t - ((t - r) - w);
            y[0] = r - w;
            ey = static_cast<int>(detail::bitsOf(y[0]) >> 52 & 0x7ff);
            if (ex - ey > 49) { /* 3rd round, good to 151 bits, covers all cases */
                t = r;
                w = fn * pio2_3;
                r = t - w;
                w = fn * pio2_3t - ((t - r) - w);
                y[0] = r - w;
            }
        }
        y[1] = (r - y[0]) - w;
        return n;
    }
    /*
     * all other (large) arguments
     */
    if (ix >= 0x7ff00000) { /* x is inf or NaN */
        y[0] = y[1] = x - x;
        return 0;
    }
    /* set z = scalbn(|x|,-ilogb(x)+23) */
    ui &= static_cast<std::uint64_t>(-1) >> 12;
    ui |= static_cast<std::uint64_t>(0x3ff + 23) << 52;
    z = detail::realOf(ui);
    for (i = 0; i < 2; i++) {
        tx[i] = static_cast<double>(static_cast<std::int32_t>(z));
        z = (z - tx[i]) * 0x1p24;
    }
    tx[i] = z;
    /* skip zero terms, first term is non-zero */
    while (tx[i] == 0.0) i--;
    n = remPio2Large(tx, ty, static_cast<int>(ix >> 20) - (0x3ff + 23), i + 1, 1);
    if (sign) {
        y[0] = -ty[0];
        y[1] = -ty[1];
        return -n;
    }
    y[0] = ty[0];
    y[1] = ty[1];
    return n;
}

}  // namespace detail

double sin(double x) {
    double y[2];
    std::uint32_t ix = detail::highWord(x) & 0x7fffffff;
    unsigned n;

    /* |x| ~< pi/4 */
    if (ix <= 0x3fe921fb) {
        if (ix < 0x3e500000) /* |x| < 2**-26 */
            return x;
        return detail::kernelSin(x, 0.0, 0);
    }

    /* sin(Inf or NaN) is NaN */
    if (ix >= 0x7ff00000) return x - x;

    /* argument reduction needed */
    n = static_cast<unsigned>(detail::remPio2(x, y));
    switch (n & 3) {
        case 0: return detail::kernelSin(y[0], y[1], 1);
        case 1: return detail::kernelCos(y[0], y[1]);
        case 2: return -detail::kernelSin(y[0], y[1], 1);
        default: return -detail::kernelCos(y[0], y[1]);
    }
}

double cos(double x) {
    double y[2];
    std::uint32_t ix = detail::highWord(x) & 0x7fffffff;
    unsigned n;

    /* |x| ~< pi/4 */
    if (ix <= 0x3fe921fb) {
        if (ix < 0x3e46a09e) /* |x| < 2**-27 * sqrt(2) */
            return 1.0;
        return detail::kernelCos(x, 0);
    }

    /* cos(Inf or NaN) is NaN */
    if (ix >= 0x7ff00000) return x - x;

    /* argument reduction */
    n = static_cast<unsigned>(detail::remPio2(x, y));
    switch (n & 3) {
        case 0: return detail::kernelCos(y[0], y[1]);
        case 1: return -detail::kernelSin(y[0], y[1], 1);
        case 2: return -detail::kernelCos(y[0], y[1]);
        default: return detail::kernelSin(y[0], y[1], 1);
    }
}

}  // namespace orb::portable
