// The gate of the secret route in level11. It exists only in a run that has taken ten
// secret pickups without a single frame of slow motion, and pulses in and out of sight;
// the ship goes through it at any opacity (the contact rule is the ship's own).
#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/hazards/secrets.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace orb {

namespace {

constexpr double kNeededPickups = 10;
constexpr double kHidden = 0, kFadingIn = 1, kShown = 2, kFadingOut = 3;  // values of step
constexpr double kHoldFrames = 31;   // `wait` that ends the hidden and the shown phases
constexpr double kFadeInStep = 0.05, kFadeOutStep = 0.005;

struct GateFields : FieldsBase {
    double step = kHidden;
    double wait = 0;
    void visit(FieldVisitor& v) override {
        v.real("step", step);
        v.real("wait", wait);
    }
};

void gateCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<GateFields>();
    f.step = kHidden;
    f.wait = 0;
    e.alpha = 0;
    if (game.g.secretCollectibles >= kNeededPickups && game.g.slowTimer == 0) return;
    game.g.gateLive = 0;
    game.rt.destroy(e);
}

// Four rules in order; a phase entered by one rule is handled by the later ones this frame.
void gateStep(Game&, Entity& e) {
    auto& f = e.fieldsOf<GateFields>();
    if (f.step == kHidden) {
        f.wait += 1;
        if (f.wait == kHoldFrames) f.step = kFadingIn;
    }
    if (f.step == kFadingIn) {
        e.alpha += kFadeInStep;
        if (atOrAbove(e.alpha, 1)) {
            e.alpha = 1;
            f.wait = 0;
            f.step = kShown;
        }
    }
    if (f.step == kShown) {
        f.wait += 1;
        if (f.wait == kHoldFrames) f.step = kFadingOut;
    }
    if (f.step == kFadingOut) {
        e.alpha -= kFadeOutStep;
        if (atOrBelow(e.alpha, 0)) {
            e.alpha = 0;
            f.wait = 0;
            f.step = kHidden;
        }
    }
}

}  // namespace

void registerSecretGate(Game& game) {
    KindInfo gate;
    gate.name = "secretGate";
    gate.sprite = "spr_secretGate";
    gate.create = gateCreate;
    gate.step = gateStep;
    game.kindSets.edit<HazardKinds>().secretGate = game.kinds.add(gate);
}

}  // namespace orb
