#pragma once
// Contacts by image shape. An entity's mask is its image frame's pixels with alpha > 0,
// placed at the image origin and turned and scaled with the entity. Two entities touch
// when some world pixel cell (sampled at its centre) lies inside both masks.
#include <algorithm>

#include "base/image.hpp"
#include "engine/entity.hpp"

namespace orb {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const Box&) const = default;
};

struct Placement {
    double x, y, xscale, yscale, angle;
};

// `ignoreAngle` is the kind's choice that its contact shape does not turn with its drawing.
inline Placement placementOf(const Entity& e, bool ignoreAngle) {
    return {e.x, e.y, e.xscale, e.yscale, ignoreAngle ? 0.0 : e.angle};
}
// Works out what an entity's mask box is made from, but for its position (kept with it).
void fillMaskBoxCache(const Entity& e, const Placement& p);
// The box is the image frame's mask sides, scaled, turned and placed; everything but the
// placing is kept with the entity while its image, frame, scales and angle stay the same.
// The corners are worked out with the same operations in the same order either way, so a
// kept box is the exact box. Inline: contacts and touching tests ask for it thousands of
// times a frame.
inline Box maskBox(const Entity& e, const Placement& p) {
    const MaskBoxCache& m = e.maskBoxCache;
    if (!(m.filled && m.sprite == e.sprite && (!e.sprite || m.revision == e.sprite->revision) && m.frame == e.frame &&
          m.xscale == p.xscale && m.yscale == p.yscale && m.angle == p.angle))
        fillMaskBoxCache(e, p);
    if (m.empty) return {};
    Box b{1e300, 1e300, -1e300, -1e300};
    for (double u : m.lx) {
        for (double v : m.ly) {
            // Local to world: rotate counter-clockwise on screen (y grows downward).
            const double wx = p.x + u * m.c + v * m.s;
            const double wy = p.y - u * m.s + v * m.c;
            b.left = std::min(b.left, wx);
            b.right = std::max(b.right, wx);
            b.top = std::min(b.top, wy);
            b.bottom = std::max(b.bottom, wy);
        }
    }
    return b;
}
bool masksOverlap(const Entity& a, const Placement& pa, const Entity& b, const Placement& pb);
// Gap between two boxes: 0 when they overlap or touch, else the distance between their nearest edges.
double boxGap(const Box& a, const Box& b);

}  // namespace orb
