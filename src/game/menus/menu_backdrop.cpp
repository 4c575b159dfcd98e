/*
 * Puts images on a front-end room's background layers and moves them with the offsets held in
 * GameGlobals. Room creation calls menuBGImages and menuBGSetup, then creates the handler entity,
 * whose step copies the offsets to the layers. registerMenuBackdrop has to come before that,
 * because it stores the kind id that room creation reads.
 */
#include "game/menus/menu_backdrop.hpp"

#include "game/core/game.hpp"
#include "game/core/layers.hpp"
#include "game/core/palettes.hpp"
#include "game/menus/menu_kinds.hpp"

namespace orb {

namespace {

// A base of noise, drifting clouds and sparse stars; every image tiles both ways, since the
// offsets grow without end.
struct LayerImage {
    const char* layer;
    const char* image;
};
constexpr LayerImage kBackdrop[] = {
    {kLayerBackground, "bg_noise"}, {kLayerMid, "bg_midCloudsTrans"}, {kLayerHighlight, "bg_stars1"}};

void menuBGHandlerStep(Game& game, Entity&) {
    const GameGlobals& g = game.g;
    struct Place { const char* layer; double x, y; };
    // A room without one of these layers skips it and still moves the others.
    for (Place p : {Place{kLayerHighlight, g.menubg1x, g.menubg1y}, Place{kLayerMid, g.menubg2x, g.menubg2y},
                    Place{kLayerBackground, g.menubg3x, g.menubg3y}})
        if (BackgroundLayer* l = game.rt.layer(p.layer)) l->x = p.x, l->y = p.y;
}

}  // namespace

void menuBGSetup(Game& game) { frontEndColors(game); }

void menuBGImages(Game& game) {
    // A layer that already has an image keeps it, so a repeated call replaces nothing.
    for (const LayerImage& l : kBackdrop)
        if (BackgroundLayer* layer = game.rt.layer(l.layer); layer && !layer->image) layer->image = game.image(l.image);
}

std::vector<const char*> menuBackdropImages() {
    std::vector<const char*> names;
    for (const LayerImage& l : kBackdrop) names.push_back(l.image);
    return names;
}

void registerMenuBackdrop(Game& game) {
    KindInfo k;
    k.name = "menuBGHandler";
    k.step = menuBGHandlerStep;
    game.kindSets.edit<MenuKinds>().menuBGHandler = game.kinds.add(k);
}

}  // namespace orb
