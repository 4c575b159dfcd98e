// Rotating bars: each turns by a fixed angle every frame, for as long as the level runs.
// Their contact shape turns with them, so the lethal area sweeps with the bar.
#include "game/hazards/rotating_bar.hpp"

#include "game/core/game.hpp"
#include "game/hazards/hazard_kinds.hpp"
#include "game/hazards/wall.hpp"

namespace orb {

namespace {

struct BarRow {
    const char* name;
    const char* sprite;
    double degreesPerFrame;  // positive turns counter-clockwise
    KindId HazardKinds::*id;
};

constexpr BarRow kBars[] = {
    {"barofdeath", "spr_barofdeath", +1, &HazardKinds::barofdeath},
    {"barLong_Counter", "spr_bar_long", -1, &HazardKinds::barLong_Counter},
    {"circularBarrier", "spr_lv6_rotator", +2, &HazardKinds::circularBarrier},
    {"lv3b_rotatorRight", "spr_lv3b_rotatorSolo", -2, &HazardKinds::lv3b_rotatorRight},
};

// Each bar kind points at its row.
void barStep(Game& game, Entity& e) { e.angle += static_cast<const BarRow*>(game.kinds[e.kind].tableRow)->degreesPerFrame; }

}  // namespace

void registerRotatingBars(Game& game) {
    for (const BarRow& row : kBars) {
        KindInfo k;
        k.name = row.name;
        k.parent = "wall";  // lethal to the ship and stops bullets
        k.sprite = row.sprite;
        k.step = barStep;
        k.draw = wallDraw;  // no drawing of its own: drawn as a wall
        k.tableRow = &row;
        game.kindSets.edit<HazardKinds>().*row.id = game.kinds.add(k);
    }
}

}  // namespace orb
