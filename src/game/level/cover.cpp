/*
 * Stretches the cover image past all four screen edges at the caller's opacity, and draws nothing
 * when the image cannot be found.
 */
#include "game/level/cover.hpp"

#include "game/core/game.hpp"
#include "game/core/image_names.hpp"

namespace orb {

namespace {
constexpr double kCoverMargin = 8;  // px past each screen edge
}

void drawCover(Game& game, double alpha) {
    if (const Image* cover = game.image(img::kLevelCover))
        game.canvas.drawStretched(*cover, 0, -kCoverMargin, -kCoverMargin, kScreenWidth + 2 * kCoverMargin,
                                  kScreenHeight + 2 * kCoverMargin, 0xFFFFFF, alpha);
}

}  // namespace orb
