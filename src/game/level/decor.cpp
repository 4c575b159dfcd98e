// Layout decoration without behaviour: shadows and highlights placed by the level
// layouts, drawn plainly; and the scenery, the room's own far things (hanging strands,
// a great gear, a broken arch, a cloud of light) placed where the view would otherwise show
// nothing but backdrop.
#include "game/level/decor.hpp"

#include <algorithm>
#include <cstdint>

#include "game/core/game.hpp"
#include "game/core/layers.hpp"
#include "game/level/level_kinds.hpp"

namespace orb {

namespace {

// Behind everything of the room but its backdrop: drawn first, so no shot or pickup is ever
// hidden by it.
constexpr int kSceneryDepth = 200;

// Scenery takes the colour of the room's silhouettes, darkened, so it belongs to the
// backdrop's scene and stays calmer than anything standing in front of it: at most
// kSceneryShade of the tint, and no channel above kSceneryTop of full (a pale tint is
// darkened more).
constexpr double kSceneryShade = 0.6;
constexpr double kSceneryTop = 0.36;

void sceneryRoomStart(Game& game, Entity& e) {
    const BackgroundLayer* mid = game.rt.layer(kLayerMid);
    if (!mid) return;
    double brightest = 0;
    for (int shift : {0, 8, 16}) brightest = std::max(brightest, ((mid->tint >> shift) & 0xFF) / 255.0);
    const double shade = brightest > 0 ? std::min(kSceneryShade, kSceneryTop / brightest) : kSceneryShade;
    std::uint32_t tint = 0;
    for (int shift : {0, 8, 16}) tint |= std::uint32_t(((mid->tint >> shift) & 0xFF) * shade) << shift;
    e.tint = tint;
}

}  // namespace

void registerDecor(Game& game) {
    KindInfo decor;
    decor.name = "decor";
    decor.depth = 10;
    game.kindSets.edit<LevelKinds>().decor = game.kinds.add(decor);

    KindInfo scenery;
    scenery.name = "scenery";
    scenery.depth = kSceneryDepth;
    scenery.sprite = "spr_scenery_glow";
    scenery.roomStart = sceneryRoomStart;
    scenery.decoration = true;  // nothing touches or reads it: the gameplay state hash leaves it out
    game.kinds.add(scenery);
}

}  // namespace orb
