/*
 * Finds whether two entities share a solid pixel, in two stages. The mask boxes are intersected
 * first, then each world pixel in that intersection is mapped back into both image frames until
 * one is solid in both. maskBox() calls fillMaskBoxCache() when the values its kept sides were
 * made from have changed; the position is added later, so moving alone causes no refill.
 */
#include "engine/collision.hpp"

#include <algorithm>
#include <cmath>

#include "base/math.hpp"

namespace orb {

namespace {

struct Transform {
    double cx, cy;   // world position of the origin
    double ox, oy;   // origin within the image
    double c, s;     // cos and sin of the angle
    double sx, sy;   // scales
};

Transform transformOf(const Entity& e, const Placement& p) {
    return {p.x, p.y, e.sprite->originX, e.sprite->originY, dcos(p.angle), dsin(p.angle), p.xscale, p.yscale};
}

// World point to image pixel coordinates (inverse of scale, then rotation, then translation).
bool maskHit(const ImageFrame& f, const Transform& t, double wx, double wy) {
    // A zero scale has no inverse, so this must come before the divisions.
    if (t.sx == 0 || t.sy == 0) return false;
    double dx = wx - t.cx, dy = wy - t.cy;
    double u = (dx * t.c - dy * t.s) / t.sx + t.ox;
    double v = (dx * t.s + dy * t.c) / t.sy + t.oy;
    int px = floorToInt(u), py = floorToInt(v);
    return f.solidAt(px, py);
}

}  // namespace

void fillMaskBoxCache(const Entity& e, const Placement& p) {
    MaskBoxCache& m = e.maskBoxCache;
    // Starting from a blank entry lets the early returns below leave it marked empty.
    m = MaskBoxCache{};
    m.sprite = e.sprite;
    m.frame = e.frame, m.xscale = p.xscale, m.yscale = p.yscale, m.angle = p.angle;
    // A value that is not a number never equals itself: such a box is worked out every time.
    m.filled = true;
    if (!e.sprite || e.sprite->frames.empty()) return;
    m.revision = e.sprite->revision;
    const ImageFrame& f = e.sprite->frame(clampToInt(e.frame));
    if (f.maskRight <= f.maskLeft) return;
    const Transform t = transformOf(e, p);
    m.empty = false;
    // With a mask from 2 to 10, origin 4 and scale 2, the sides are -4 and 12. A negative scale
    // swaps them, which maskBox() absorbs by taking the minimum and maximum.
    m.lx[0] = (f.maskLeft - t.ox) * t.sx, m.lx[1] = (f.maskRight - t.ox) * t.sx;
    m.ly[0] = (f.maskTop - t.oy) * t.sy, m.ly[1] = (f.maskBottom - t.oy) * t.sy;
    m.c = t.c, m.s = t.s;
}

bool masksOverlap(const Entity& a, const Placement& pa, const Entity& b, const Placement& pb) {
    if (!a.sprite || !b.sprite || a.sprite->frames.empty() || b.sprite->frames.empty()) return false;
    Box ba = maskBox(a, pa), bb = maskBox(b, pb);
    if (ba.empty() || bb.empty()) return false;
    double l = std::max(ba.left, bb.left), r = std::min(ba.right, bb.right);
    double t = std::max(ba.top, bb.top), btm = std::min(ba.bottom, bb.bottom);
    if (r <= l || btm <= t) return false;
    const ImageFrame& fa = a.sprite->frame(clampToInt(a.frame));
    const ImageFrame& fb = b.sprite->frame(clampToInt(b.frame));
    Transform ta = transformOf(a, pa), tb = transformOf(b, pb);
    // Rounding outward keeps partly covered pixels: 3.2 to 5.1 visits 3, 4 and 5.
    int x0 = floorToInt(l), x1 = ceilToInt(r);
    int y0 = floorToInt(t), y1 = ceilToInt(btm);
    for (int y = y0; y < y1; ++y) {
        double wy = y + 0.5;
        for (int x = x0; x < x1; ++x) {
            double wx = x + 0.5;
            if (maskHit(fa, ta, wx, wy) && maskHit(fb, tb, wx, wy)) return true;
        }
    }
    return false;
}

double boxGap(const Box& a, const Box& b) {
    // Gaps of 3 across and 4 down give 5.
    double dx = std::max({0.0, a.left - b.right, b.left - a.right});
    double dy = std::max({0.0, a.top - b.bottom, b.top - a.bottom});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace orb
