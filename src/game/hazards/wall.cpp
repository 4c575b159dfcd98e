/*
 * Registers the base solid kind and draws it in the level's colour, read afresh at each draw.
 */
#include "game/hazards/wall.hpp"

#include <cmath>

#include "base/math.hpp"
#include "game/core/game.hpp"

namespace orb {

void wallDraw(Game& game, Entity& e) {
    if (!e.sprite) return;
    // The alpha is a fixed 1, so the entity's own has no effect.
    game.canvas.drawSprite(*e.sprite, 0,
                           {std::floor(e.x), std::floor(e.y), e.xscale, e.yscale, e.angle,
                            clampToInt<std::uint32_t>(game.g.solidColor), 1});
}

void registerWall(Game& game) {
    KindInfo k;
    k.name = "wall";
    k.sprite = "spr_solid";
    k.draw = wallDraw;
    game.k.wall = game.kinds.add(k);
}

}  // namespace orb
