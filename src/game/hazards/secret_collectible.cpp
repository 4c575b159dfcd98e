// The secret pickup: optional, not counted by the level or the HUD. It brightens toward
// white as the ship comes near, and ten of them in one run earn an achievement.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/collision.hpp"
#include "base/math.hpp"
#include "game/achievements/unlock.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/hazards/secrets.hpp"
#include "game/hazards/hazard_kinds.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {

constexpr double kAlpha = 0.5;
constexpr double kGlowReach = 40;          // px between bounding boxes where the brightening starts
constexpr double kPickupsForAch3 = 10;  // secret pickups of one run that earn ach3

// Each channel of a runtime colour moved toward white by the share t (0 .. 1).
std::uint32_t towardWhite(std::uint32_t colour, double t) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double c = double((colour >> shift) & 0xFF);
        const double v = std::clamp(std::round(c + (255 - c) * t), 0.0, 255.0);
        out |= std::uint32_t(v) << shift;
    }
    return out;
}

void secretCreate(Game&, Entity& e) { e.alpha = kAlpha; }

void secretTouchesShip(Game& game, Entity& e, Entity&) {
    GameGlobals& g = game.g;
    g.secretCollectibles += 1;
    if (g.secretCollectibles == kPickupsForAch3) unlockAchievement(game, ach::tenCollectibles);
    playSound(game, snd::secretPickup);
    game.rt.destroy(e);
}

void secretDraw(Game& game, Entity& e) {
    if (e.sprite) game.canvas.drawSprite(*e.sprite, clampToInt(e.frame), {e.x, e.y, e.xscale, e.yscale, e.angle, e.tint, kAlpha});
    // The tint of the next frame.
    const auto solid = clampToInt<std::uint32_t>(game.g.solidColor) & 0xFFFFFF;
    e.tint = solid;
    Entity* ship = game.rt.first(shipKinds(game).player);
    if (!ship) return;
    const double d = boxGap(game.rt.boundingBox(e), game.rt.boundingBox(*ship));
    if (d < kGlowReach) e.tint = towardWhite(solid, (kGlowReach - d) / kGlowReach);
}

}  // namespace

void registerSecretCollectible(Game& game) {
    KindInfo k;
    k.name = "secretCollectible";
    k.sprite = "spr_secretCollectible";
    k.create = secretCreate;
    k.draw = secretDraw;
    k.contacts = {{"player", secretTouchesShip}};
    game.kindSets.edit<HazardKinds>().secretCollectible = game.kinds.add(k);
}

}  // namespace orb
