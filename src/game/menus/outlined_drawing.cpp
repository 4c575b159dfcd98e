/*
 * Draws text and sprites with an outline by layering offset copies; the text passes are left to
 * the canvas.
 */
#include "game/menus/outlined_drawing.hpp"

#include "game/core/game.hpp"
#include "game/core/palettes.hpp"

namespace orb {

void drawTextOutlined(Game& game, double x, double y, unsigned outline, unsigned fill, std::string_view text) {
    game.canvas.drawTextOutlined(x, y, hexColor(outline), hexColor(fill), text);
}

void drawSpriteOutlined(Game& game, const Entity& self, const Image& sprite, double x, double y) {
    struct Pass { double dx, dy; std::uint32_t tint; double alpha; };
    // Order matters: the untinted image comes last and covers the dark copies. Where all eight
    // overlap, ordinary alpha blending gives about 0.73 opacity, 1 - 0.8^4 * 0.9^4, fading
    // outward.
    constexpr Pass kPasses[] = {{1, 0, 0x000000, 0.2}, {-1, 0, 0x000000, 0.2}, {0, 1, 0x000000, 0.2},
                                {0, -1, 0x000000, 0.2}, {2, 0, 0x000000, 0.1}, {-2, 0, 0x000000, 0.1},
                                {0, 2, 0x000000, 0.1},  {0, -2, 0x000000, 0.1}, {0, 0, 0xFFFFFF, 1.0}};
    for (const Pass& p : kPasses)
        game.canvas.drawSprite(sprite, 0, {x + p.dx, y + p.dy, self.xscale, self.yscale, self.angle, p.tint, p.alpha});
}

}  // namespace orb
