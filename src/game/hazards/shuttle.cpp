// Shuttling blocks: out to the right by up to 60 px at 1 px per frame, then back to the start.
#include "game/hazards/shuttle.hpp"

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/hazards/wall.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace orb {

namespace {

constexpr double kMaxRange = 60;   // px right of the start
constexpr double kMoveSpeed = 1;   // px per frame
enum class Move { outward = 0, returning = 1 };  // dumps show the number

struct ShuttleFields : FieldsBase {
    double startX = 0, startY = 0;
    double maxRange = kMaxRange;
    double moveSpeed = kMoveSpeed;
    Move move = Move::outward;
    void visit(FieldVisitor& v) override {
        v.real("startX", startX);
        v.real("startY", startY);
        v.real("maxRange", maxRange);
        v.real("moveSpeed", moveSpeed);
        double state = double(move);
        v.real("move", state);
    }
};

void shuttleCreate(Game&, Entity& e) {
    auto& f = e.fieldsOf<ShuttleFields>();
    f.startX = e.x;
    f.startY = e.y;
    f.maxRange = kMaxRange;
    f.moveSpeed = kMoveSpeed;
    f.move = Move::outward;
}

// The plain moving block always shows the plain solid image, whatever it was placed with.
void movingBlockCreate(Game& game, Entity& e) {
    shuttleCreate(game, e);
    e.sprite = game.image(img::kSolid);
}

// Both rules run each frame, so the block turns back on the very frame it reaches the far
// end and never ends a frame 60 px out: one cycle takes 119 frames.
void shuttleStep(Game&, Entity& e) {
    auto& f = e.fieldsOf<ShuttleFields>();
    if (f.move == Move::outward) {
        e.x += f.moveSpeed;
        if (atOrAbove(e.x, f.startX + f.maxRange)) f.move = Move::returning;
    }
    if (f.move == Move::returning) {
        e.x -= f.moveSpeed;
        if (atOrBelow(e.x, f.startX)) f.move = Move::outward;
    }
}

KindId addShuttle(Game& game, const char* name, const char* sprite, Handler create) {
    KindInfo k;
    k.name = name;
    k.parent = "wall";  // lethal to the ship and stops bullets, like every moving solid
    k.sprite = sprite;
    k.create = create;
    k.step = shuttleStep;
    k.draw = wallDraw;  // no drawing of its own: drawn as a wall
    return game.kinds.add(k);
}

}  // namespace

void registerShuttles(Game& game) {
    game.kindSets.edit<HazardKinds>().movingBlock_60 = addShuttle(game, "movingBlock_60", "spr_movingBlock", movingBlockCreate);
    game.kindSets.edit<HazardKinds>().lv4_movingSolid = addShuttle(game, "lv4_movingSolid", "spr_lv4MovingSolid", shuttleCreate);
}

}  // namespace orb
