// The finale: a faint ghost of the ship for every death of the run, drifting up through
// the sky, and the one special pickup that ends the game by clearing every other pickup.
#include "base/math.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/hazards/secrets.hpp"
#include "game/ship/player.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace orb {

namespace {

constexpr int kGhostDepth = 20;
constexpr double kGhostTopY = 100, kGhostBottomMargin = 32;  // px: ghosts stand in the lower sky
constexpr double kFadeSpeedMin = 0.001, kFadeSpeedMax = 0.005;
constexpr double kGhostAlphaMax = 0.1;
constexpr double kUprightMin = 85, kUprightMax = 105;         // degrees; the image points up at 90
constexpr double kRiseMin = 0.001, kRiseMax = 0.005;          // px per frame
constexpr double kFadingIn = 0, kFadingOut = 1;               // values of step
constexpr int kTakenFrame = 1;
constexpr double kGlowPulseFrames = 120, kGlowAlphaLow = 0.35, kGlowAlphaHigh = 0.75;

struct GhostFields : FieldsBase {
    double step = kFadingIn;
    double fadeSpeed = 0;
    void visit(FieldVisitor& v) override {
        v.real("step", step);
        v.real("fadeSpeed", fadeSpeed);
    }
};

// The number of ghosts is fixed when the finale starts: deaths in the finale add none.
void drawGhostsCreate(Game& game, Entity&) {
    const double w = game.rt.roomWidth(), h = game.rt.roomHeight();
    for (double i = 0; i < game.g.deaths; ++i) {
        const double x = game.rng.real(0, w);
        const double y = game.rng.real(kGhostTopY, h - kGhostBottomMargin);
        game.rt.create(hazardKinds(game).lvfinaleGhost, x, y, kGhostDepth);
    }
}

void ghostCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<GhostFields>();
    e.sprite = shipImage(game);
    e.frame = 0;
    f.step = kFadingIn;
    f.fadeSpeed = game.rng.real(kFadeSpeedMin, kFadeSpeedMax);
    e.alpha = game.rng.real(0, kGhostAlphaMax);
    e.angle = game.rng.real(kUprightMin, kUprightMax) - 90;
}

void ghostStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<GhostFields>();
    if (f.step == kFadingIn) {
        e.alpha += f.fadeSpeed;
        if (e.alpha >= kGhostAlphaMax) f.step = kFadingOut;
    }
    if (f.step == kFadingOut) {
        e.alpha -= f.fadeSpeed;
        if (e.alpha <= 0) f.step = kFadingIn;
    }
    e.y -= game.rng.real(kRiseMin, kRiseMax);
}

void finalePickupTouchesShip(Game& game, Entity& e, Entity&) {
    playSound(game, snd::kPickupSounds[game.rng.below(snd::kPickupSounds.size())]);
    e.frame = kTakenFrame;
    game.rt.forEach(hazardKinds(game).met.collectible, [&](Entity& p) { game.rt.destroy(p); });
}

// A soft pulsing glow behind the pickup, then the pickup itself.
void finalePickupDraw(Game& game, Entity& e) {
    if (const Image* glow = game.image(img::kFinaleGlow)) {
        const double phase = dsin(360.0 * game.rt.roomFrame() / kGlowPulseFrames);
        const double alpha = kGlowAlphaLow + (kGlowAlphaHigh - kGlowAlphaLow) * (0.5 + 0.5 * phase);
        game.canvas.drawSprite(*glow, 0, {e.x, e.y, 1, 1, 0, 0xFFFFFF, alpha * e.alpha});
    }
    if (e.sprite) game.canvas.drawSprite(*e.sprite, clampToInt(e.frame), {e.x, e.y, e.xscale, e.yscale, e.angle, e.tint, e.alpha});
}

}  // namespace

void registerFinale(Game& game) {
    KindInfo spawner;
    spawner.name = "lvFinale_DrawGhosts";
    spawner.create = drawGhostsCreate;
    game.kindSets.edit<HazardKinds>().lvFinale_DrawGhosts = game.kinds.add(spawner);

    KindInfo ghost;
    ghost.name = "lvfinaleGhost";
    ghost.depth = kGhostDepth;
    ghost.create = ghostCreate;
    ghost.step = ghostStep;
    ghost.decoration = true;  // placed, faded and raised at random; nothing touches it
    game.kindSets.edit<HazardKinds>().lvfinaleGhost = game.kinds.add(ghost);

    KindInfo pickup;
    pickup.name = "finaleCollectible";
    pickup.sprite = "spr_finaleCollectible";
    pickup.draw = finalePickupDraw;
    pickup.contacts = {{"player", finalePickupTouchesShip}};
    game.kindSets.edit<HazardKinds>().finaleCollectible = game.kinds.add(pickup);
}

}  // namespace orb
