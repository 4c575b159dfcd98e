// Exhaust particles: a puff left behind the ship on every thrust frame. Its image and
// fade are the chosen ship's exhaust (game/ship/ships.cpp).
#include "game/ship/blast.hpp"

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/ship/ships.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {

constexpr double kRightAngle = 90;  // degrees

struct BlastFields : FieldsBase {
    double stepcounter = 0;
    void visit(FieldVisitor& v) override { v.real("stepcounter", stepcounter); }
};

void setScale(Entity& e, double s) { e.xscale = e.yscale = s; }

void blastCreate(Game& game, Entity& e) {
    e.fieldsOf<BlastFields>().stepcounter = 0;
    const Exhaust& x = chosenShip(game.g).exhaust;
    setScale(e, x.startScale);
    e.sprite = game.image(x.image);
    e.alpha = x.startAlpha;
    e.frame = x.frames > 1 ? int(game.rng.below(std::uint64_t(x.frames))) : 0;
    if (x.spin == Exhaust::Spin::any) e.angle = game.rng.real(0, 360);
    if (x.spin == Exhaust::Spin::rightAngles) e.angle = kRightAngle * double(game.rng.below(4));
}

// The change of one frame, by the ship chosen now.
void fade(Game& game, Entity& e, double stepcounter) {
    const Exhaust& x = chosenShip(game.g).exhaust;
    if (x.respinWhileFading && e.alpha < 1) e.angle = game.rng.real(0, 360);
    if (x.opaque) e.alpha = 1;
    double da = x.alphaStep, ds = x.scaleStep;
    if (x.lateAfter > 0 && stepcounter > x.lateAfter) da += x.lateAlphaStep, ds += x.lateScaleStep;
    e.alpha += da;
    setScale(e, e.xscale + ds);
}

void blastStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<BlastFields>();
    f.stepcounter += 1;
    fade(game, e, f.stepcounter);
    if (atOrBelow(e.alpha, 0) || atOrBelow(e.xscale, 0)) game.rt.destroy(e);
}

}  // namespace

void registerBlast(Game& game) {
    KindInfo k;
    k.name = "blast";
    k.create = blastCreate;
    k.step = blastStep;
    k.depth = 5;
    k.decoration = true;  // exhaust: its frame and spin are drawn at random, nothing touches it
    game.kindSets.edit<ShipKinds>().blast = game.kinds.add(k);
}

}  // namespace orb
