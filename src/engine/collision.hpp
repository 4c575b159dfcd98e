#pragma once
// Contacts by image shape. An entity's mask is its image frame's pixels with alpha > 0,
// placed at the image origin and turned and scaled with the entity. Two entities touch
// when some world pixel cell (sampled at its centre) lies inside both masks.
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
Placement placementOf(const Entity& e, bool ignoreAngle);
Box maskBox(const Entity& e, const Placement& p);
bool masksOverlap(const Entity& a, const Placement& pa, const Entity& b, const Placement& pb);
// Gap between two boxes: 0 when they overlap or touch, else the distance between their nearest edges.
double boxGap(const Box& a, const Box& b);

}  // namespace orb
