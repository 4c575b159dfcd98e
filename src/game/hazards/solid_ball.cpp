// The proximity ball: a still solid whose tint moves from the solid colour toward a warning
// colour as the ship's bounding box comes within 90 px of its own.
#include "game/hazards/solid_ball.hpp"

#include <cmath>

#include "engine/collision.hpp"
#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/core/palettes.hpp"
#include "game/hazards/hazard_kinds.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {

constexpr double kWarnDistance = 90;                 // px between bounding boxes
constexpr std::uint32_t kWarnColour = 0x501863;      // 0xRRGGBB, reached at contact
constexpr int kShift[] = {0, 8, 16};                 // the three colour channels

void ballCreate(Game& game, Entity& e) {
    // One of the four surface patterns; the frame then stays as chosen.
    e.frame = game.rng.choose({0, 1, 2, 3});
    // Drawn in the solid colour from its first frame, like every other solid.
    e.tint = clampToInt<std::uint32_t>(game.g.solidColor);
}

// A ball placed in a room's layout is made before the room's palette is set.
void ballRoomStart(Game& game, Entity& e) { e.tint = clampToInt<std::uint32_t>(game.g.solidColor); }

// Channel by channel: fraction 0 gives `from`, 1 gives `to`.
std::uint32_t blendColour(std::uint32_t from, std::uint32_t to, double fraction) {
    std::uint32_t out = 0;
    for (int shift : kShift) {
        double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
        double c = std::lround(a + (b - a) * clampReal(fraction, 0, 1));
        out |= std::uint32_t(c) << shift;
    }
    return out;
}

std::uint32_t tintFor(Game& game, Entity& ball) {
    const std::uint32_t solid = clampToInt<std::uint32_t>(game.g.solidColor);
    Entity* ship = game.rt.first(shipKinds(game).player);
    if (!ship) return solid;
    double d = boxGap(game.rt.boundingBox(ball), game.rt.boundingBox(*ship));
    if (d >= kWarnDistance) return solid;
    return blendColour(solid, hexColor(kWarnColour), (kWarnDistance - d) / kWarnDistance);
}

// Draws with the tint worked out last frame, then works out the next one.
void ballDraw(Game& game, Entity& e) {
    if (e.sprite)
        game.canvas.drawSprite(*e.sprite, clampToInt(e.frame), {e.x, e.y, e.xscale, e.yscale, e.angle, e.tint, e.alpha});
    e.tint = tintFor(game, e);
}

}  // namespace

void registerSolidBall(Game& game) {
    KindInfo k;
    k.name = "ss2_solidBall";
    k.parent = "wall";  // lethal to the ship and stops bullets
    k.sprite = "spr_ss2_solidBall";
    k.create = ballCreate;
    k.roomStart = ballRoomStart;
    k.frameIsLook = true;  // one of four patterns on the same disc
    k.draw = ballDraw;
    game.kindSets.edit<HazardKinds>().ss2_solidBall = game.kinds.add(k);
}

}  // namespace orb
