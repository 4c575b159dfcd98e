// The pickup pointer: rides on the ship, aims at the nearest pickup and fades near it, so
// the player always knows where the next pickup lies.
#include "game/level/pointer.hpp"

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/level/level_kinds.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {

constexpr double kStartAlpha = 0.9;
constexpr double kFadeStep = 0.05;           // alpha per frame
constexpr double kDimGap = 150, kHideGap = 75;  // px between boxes
constexpr double kDimAlpha = 0.1;
constexpr double kArtFacing = 90;            // the art points up at rotation 0

struct PointerFields : FieldsBase {
    double des_image_alpha = 1;
    void visit(FieldVisitor& v) override { v.real("des_image_alpha", des_image_alpha); }
};

void pointerCreate(Game& game, Entity& e) {
    if (const Image* img = game.images.byNumber(clampToInt(game.g.pointerSprite))) e.sprite = img;
    e.alpha = kStartAlpha;
    e.fieldsOf<PointerFields>().des_image_alpha = 1;
}

void pointerStep(Game& game, Entity& e) {
    Runtime& rt = game.rt;
    auto& f = e.fieldsOf<PointerFields>();
    Entity* ship = rt.first(shipKinds(game).player);
    if (!ship || !rt.exists(levelKinds(game).collectible)) {
        e.alpha = 0;
        return;
    }
    f.des_image_alpha = 1;
    e.x = ship->x;
    e.y = ship->y;
    Entity* pickup = rt.nearest(levelKinds(game).collectible, e.x, e.y);
    if (!pickup) return;
    e.angle = pointDirection(e.x, e.y, pickup->x, pickup->y) - kArtFacing;
    const double gap = boxGap(rt.boundingBox(e), rt.boundingBox(*pickup));
    if (gap < kDimGap) f.des_image_alpha = kDimAlpha;
    if (gap < kHideGap) f.des_image_alpha = 0;
    if (nearlyEqual(e.alpha, f.des_image_alpha)) {
        e.alpha = f.des_image_alpha;
    } else if (e.alpha > f.des_image_alpha) {
        e.alpha -= kFadeStep;
    } else {
        e.alpha += kFadeStep;
    }
}

}  // namespace

void registerPointer(Game& game) {
    KindInfo k;
    k.name = "pointer";
    k.sprite = "spr_pointer_default";
    k.create = pointerCreate;
    k.step = pointerStep;
    game.kinds.add(k);
}

}  // namespace orb
