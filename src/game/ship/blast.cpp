// Exhaust particles: a puff left behind the ship on every thrust frame. Its image and
// fade depend on the chosen ship.
#include "game/ship/blast.hpp"

#include "engine/math.hpp"
#include "game/core/game.hpp"

namespace orb {

namespace {

constexpr double kStartScale = 0.05;

struct BlastFields : FieldsBase {
    double stepcounter = 0;
    void visit(FieldVisitor& v) override { v.real("stepcounter", stepcounter); }
};

enum Ship : int { hr = 81, vesper = 82, prism = 76, coins = 86, lancer = 75, kestrel = 80 };

const char* imageFor(int ship) {
    switch (ship) {
        case vesper: return "spr_blast_vesper";
        case prism: return "spr_blast_prism";
        case coins: return "spr_blast_coins";
        case lancer: return "spr_blast_lancer";
        case kestrel: return "spr_blast_kestrel";
        default: return "spr_blast_hr";
    }
}

void setScale(Entity& e, double s) { e.xscale = e.yscale = s; }

void blastCreate(Game& game, Entity& e) {
    e.fieldsOf<BlastFields>().stepcounter = 0;
    setScale(e, kStartScale);
    const int ship = int(game.g.shipSprite);
    e.sprite = game.image(imageFor(ship));
    e.frame = 0;
    switch (ship) {
        case hr:
            e.alpha = 0.5;
            setScale(e, 0.05);
            break;
        case vesper:
            e.frame = game.rng.choose({0, 1, 2});
            setScale(e, 0.1);
            e.angle = game.rng.real(0, 360);
            break;
        case coins:
            e.frame = game.rng.choose({0, 1, 2, 3});
            e.angle = game.rng.choose({0, 90, 180, 270});
            setScale(e, 0.2);
            break;
        case lancer:
        case kestrel:
            setScale(e, 1);
            break;
        default:
            break;
    }
}

// The change of one frame, by the ship chosen now.
void fade(Game& game, Entity& e, double stepcounter) {
    double da = -0.1, ds = -0.005;
    switch (int(game.g.shipSprite)) {
        case hr:
            da = -0.001, ds = -0.001;
            if (stepcounter > 30) da -= 0.05, ds -= 0.005;
            break;
        case prism: ds = -0.01; break;
        case lancer:
            if (e.alpha < 1) e.angle = game.rng.real(0, 360);
            ds = -0.05;
            break;
        case kestrel:
            e.alpha = 1;
            da = 0;
            ds = -0.125;
            break;
        default: break;
    }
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
    game.k.blast = game.kinds.add(k);
}

}  // namespace orb
