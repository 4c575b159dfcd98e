#pragma once
// The trigonometry play depends on, computed by our own copy of one C library's code
// (musl 1.2.2, the version Debian's emscripten ships; licence in portable_math/COPYRIGHT),
// so the desktop game and the browser game get the same bits from the same code. The C
// libraries differ: glibc and the browser's C library disagree in the last bit of about one
// sine in thirty and one atan2 in six over the stored replays, and glibc picks its code by
// processor, which is enough to part a replay's state hash after a few frames. These are
// plain functions of IEEE doubles (built with -ffp-contract=off like everything else), so
// every build of the game computes them alike.
namespace orb::portable {

double sin(double x);
double cos(double x);
double atan2(double y, double x);
double hypot(double x, double y);

}  // namespace orb::portable
