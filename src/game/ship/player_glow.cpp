// A glow image that sits on the ship; placed by the level layout.
#include "game/ship/player_glow.hpp"

#include "game/core/game.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {
constexpr double kHidden = -300;  // where the glow waits while there is no ship
constexpr double kAngleOffset = 90;

void playerGlowDraw(Game& game, Entity& e) {
    if (Entity* ship = game.rt.first(shipKinds(game).player)) {
        e.x = ship->x;
        e.y = ship->y;
    } else {
        e.x = e.y = kHidden;
    }
    if (e.sprite) game.canvas.drawSprite(*e.sprite, 0, {e.x, e.y, e.xscale, e.yscale, e.angle + kAngleOffset, 0xFFFFFF, 1});
}
}  // namespace

void registerPlayerGlow(Game& game) {
    KindInfo k;
    k.name = "playerGlow";
    k.sprite = "spr_playerGlow";
    k.draw = playerGlowDraw;
    game.kindSets.edit<ShipKinds>().playerGlow = game.kinds.add(k);
}

}  // namespace orb
