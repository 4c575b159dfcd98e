// Crushers: a block that shoots out sideways by its own width, holds, pulls back and holds.
#include "game/hazards/crusher.hpp"

#include <cmath>

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace orb {

namespace {

constexpr double kMoveSpeed = 4;     // px per frame, out and back
constexpr double kHoldFrames = 60;   // the hold counter's target
constexpr double kGlowAlpha = 0.5;
constexpr std::uint32_t kGlowTint = 0xFFFFFF;
// States, in the order they follow each other.
enum class Move { extending = 0, extended = 1, retracting = 2, retracted = 3 };  // dumps show the number

struct CrusherFields : FieldsBase {
    double startX = 0, startY = 0;
    double maxRange = 0;  // px: the crusher's own width at its placed scale
    double moveSpeed = kMoveSpeed;
    Move move = Move::extending;
    double step = 0;  // frames counted in a hold
    void visit(FieldVisitor& v) override {
        v.real("startX", startX);
        v.real("startY", startY);
        v.real("maxRange", maxRange);
        v.real("moveSpeed", moveSpeed);
        double state = double(move);
        v.real("move", state);
        v.real("step", step);
    }
};

void crusherCreate(Game&, Entity& e) {
    auto& f = e.fieldsOf<CrusherFields>();
    f.startX = e.x;
    f.startY = e.y;
    f.maxRange = e.sprite ? e.sprite->width() * std::fabs(e.xscale) : 0;
    f.moveSpeed = kMoveSpeed;
    f.move = Move::extending;
    f.step = 0;
}

// The four rules run in order each frame, so a state entered by one rule is handled by the
// later ones at once: the crusher holds 59 frames out (arrival frame included) and 60 home.
// `outward` is +1 for a crusher that shoots right, -1 for one that shoots left.
void crusherRules(Entity& e, double outward) {
    auto& f = e.fieldsOf<CrusherFields>();
    if (f.move == Move::extending) {
        f.step = 0;
        e.x += outward * f.moveSpeed;
        if (atOrAbove(outward * (e.x - f.startX), f.maxRange)) f.move = Move::extended;
    }
    if (f.move == Move::extended) {
        f.step += 1;
        if (nearlyEqual(f.step, kHoldFrames)) f.move = Move::retracting;
    }
    if (f.move == Move::retracting) {
        f.step = 0;
        e.x -= outward * f.moveSpeed;
        if (atOrBelow(outward * (e.x - f.startX), 0)) f.move = Move::retracted;
    }
    if (f.move == Move::retracted) {
        f.step += 1;
        if (nearlyEqual(f.step, kHoldFrames)) f.move = Move::extending;
    }
}

void crusherRightStep(Game&, Entity& e) { crusherRules(e, +1); }
void crusherLeftStep(Game&, Entity& e) { crusherRules(e, -1); }

// A half-transparent white glow under the block, then the block in the level's solid colour.
void crusherDraw(Game& game, Entity& e) {
    const double x = std::floor(e.x), y = std::floor(e.y);
    if (const Image* glow = game.image(img::kCrusherGlow))
        game.canvas.drawSprite(*glow, 0, {x, y, e.xscale, e.yscale, e.angle, kGlowTint, kGlowAlpha});
    if (e.sprite)
        game.canvas.drawSprite(*e.sprite, 0,
                               {x, y, e.xscale, e.yscale, e.angle, clampToInt<std::uint32_t>(game.g.solidColor), 1});
}

KindId addCrusher(Game& game, const char* name, Handler step) {
    KindInfo k;
    k.name = name;
    k.parent = "wall";  // lethal to the ship and stops bullets
    k.sprite = "spr_lv7_crusher";
    k.create = crusherCreate;
    k.step = step;
    k.draw = crusherDraw;
    return game.kinds.add(k);
}

}  // namespace

void registerCrushers(Game& game) {
    game.kindSets.edit<HazardKinds>().lv7_crusherRight = addCrusher(game, "lv7_crusherRight", crusherRightStep);
    game.kindSets.edit<HazardKinds>().lv7_crusherLeft = addCrusher(game, "lv7_crusherLeft", crusherLeftStep);
}

}  // namespace orb
