// Pickups: spin, glow and grow as fewer are left; touched by the ship they burst.
#include "game/level/collectible.hpp"

#include <algorithm>

#include "base/math.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/level/level_kinds.hpp"

namespace orb {

namespace {

constexpr int kDrawnFrame = 1;
constexpr int kGlowCopies = 3;
constexpr double kGlowJitter = 3, kGlowAngleJitter = 5, kGlowAlphaMin = 0.01, kGlowAlphaMax = 0.25;
constexpr double kOutlineAlpha = 0.2;
constexpr double kBurstGrowth = 0.4, kBurstFade = 0.1, kBurstSpin = 3;

// Decoration, drawn from the room's frame count and the pickup's place (never from the random
// numbers): a slow pulse of light around each pickup, out of step from one pickup to the next,
// and the sparks a taken pickup throws out while its burst grows and fades.
constexpr double kPulsePeriod = 72;  // frames
constexpr double kPulseAlphaLow = 0.16, kPulseAlphaHigh = 0.5;
constexpr double kPulseScaleLow = 0.8, kPulseScaleHigh = 1.05;
constexpr int kSparks = 8;
constexpr double kSparkSpeed = 4.2;       // px per frame
constexpr double kSparkSpin = 1.5;        // the ring of sparks turns this many times turnspeed a frame
constexpr std::uint32_t kSparkTint = 0xFFFFFF;
constexpr double kBurstFrames = 10;       // the burst's life: its opacity falls by kBurstFade a frame

// Shared by both kinds: burstStep reads turnspeed from the entity that turnInto changed, so the
// burst spins on in the pickup's own direction.
struct PickupFields : FieldsBase {
    double turnspeed = 0;   // degrees per frame
    double imageScale = 1;  // glow scale, recomputed when drawn
    void visit(FieldVisitor& v) override {
        v.look("turnspeed", turnspeed);
        v.real("imageScale", imageScale);
    }
};

struct Boost {
    double extraTurns;  // extra angle, in multiples of turnspeed
    double glowScale;
};

// Spin and glow by the number of pickups left, this one included; none from eight on.
constexpr int kMostBoosted = 7;
// Spin and glow by the number of pickups left, this one included.
Boost boostFor(int left) {
    switch (left) {
        case 7: return {2, 1.15};
        case 6: return {2.5, 1.35};
        case 5: return {3, 1.5};
        case 4: return {3.5, 1.75};
        case 3: return {4, 2};
        case 2: return {5, 3};
        case 1: return {5, 4};
        // Covers eight or more pickups: no extra turn and a glow at normal size.
        default: return {0, 1};
    }
}

void collectibleCreate(Game& game, Entity& e) {
    e.xscale = e.yscale = 1;
    double u = game.rng.real(5, 15);
    double s = game.rng.choose({1, -1});
    // Gives 1.25 to 3.75 degrees per frame, in either direction.
    e.fieldsOf<PickupFields>().turnspeed = u / 4 * s;
}

void collectibleTouchesShip(Game& game, Entity& e, Entity&) {
    game.rng.reseed(game.sv.clock ? game.sv.clock() : 0);
    playSound(game, snd::kPickupSounds[game.rng.below(snd::kPickupSounds.size())]);
    e.frame = kDrawnFrame;
    game.rt.turnInto(e, levelKinds(game).collectibleGot, false);
}

// 0 .. 1 and back once a period; pickups apart in the room breathe at other moments.
double pulseWave(const Game& game, const Entity& e) {
    const double phase = (e.x * 0.37 + e.y * 0.61) / kPulsePeriod;
    return 0.5 + 0.5 * dsin(360 * (game.rt.roomFrame() / kPulsePeriod + phase));
}

void drawPulse(Game& game, const Entity& e) {
    const double w = pulseWave(game, e);
    const double scale = kPulseScaleLow + (kPulseScaleHigh - kPulseScaleLow) * w;
    const double alpha = kPulseAlphaLow + (kPulseAlphaHigh - kPulseAlphaLow) * w;
    game.canvas.drawSprite(*game.image(img::kPickupPulse), 0, {e.x, e.y, scale, scale, 0, 0xFFFFFF, alpha});
}

void collectibleDraw(Game& game, Entity& e) {
    auto& f = e.fieldsOf<PickupFields>();
    e.angle += f.turnspeed;
    f.imageScale = 1;
    // Counted only as far as the boost tells counts apart: every pickup draws each frame, and a
    // full count for each would cost the square of the pickups.
    Boost b = boostFor(game.rt.countUpTo(levelKinds(game).collectible, kMostBoosted + 1));
    e.angle += b.extraTurns * f.turnspeed;
    f.imageScale = b.glowScale;
    if (!e.sprite) return;
    if (game.canvas.rasterize()) drawPulse(game, e);
    for (int i = 0; i < kGlowCopies; ++i) {
        double dx = game.rng.real(-kGlowJitter, kGlowJitter), dy = game.rng.real(-kGlowJitter, kGlowJitter);
        double da = game.rng.real(-kGlowAngleJitter, kGlowAngleJitter);
        double alpha = game.rng.real(kGlowAlphaMin, kGlowAlphaMax);
        game.canvas.drawSprite(*e.sprite, kDrawnFrame,
                               {e.x + dx, e.y + dy, f.imageScale, f.imageScale, e.angle + da, 0xFFFFFF, alpha});
    }
    for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
        game.canvas.drawSprite(*e.sprite, kDrawnFrame, {e.x + dx, e.y + dy, 1, 1, e.angle, 0x000000, kOutlineAlpha});
    game.canvas.drawSprite(*e.sprite, kDrawnFrame, {e.x, e.y, 1, 1, e.angle, 0xFFFFFF, 1});
}

void burstStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<PickupFields>();
    e.frame = kDrawnFrame;
    // Creation left the scale at 1 and drawing never changes it, so ten steps bring the burst to
    // scale 5.
    e.xscale += kBurstGrowth;
    e.yscale += kBurstGrowth;
    e.alpha -= kBurstFade;
    e.angle += kBurstSpin * f.turnspeed;
    // Ten subtractions of 0.1 from 1 leave a tiny positive remainder in doubles, so a plain test
    // against 0 would hold the burst one frame longer.
    if (atOrBelow(e.alpha, 0)) game.rt.destroy(e);
}

// The burst as the runtime would draw it, and its sparks: a ring flying out from where the
// pickup was, turning with the burst and fading with it.
void burstDraw(Game& game, Entity& e) {
    if (!game.canvas.rasterize()) return;
    if (e.sprite)
        game.canvas.drawSprite(*e.sprite, clampToInt(e.frame), {e.x, e.y, e.xscale, e.yscale, e.angle, e.tint, e.alpha});
    const double age = std::clamp((1 - e.alpha) / kBurstFade, 0.0, kBurstFrames);
    const double spin = age * kSparkSpin * e.fieldsOf<PickupFields>().turnspeed;
    const Image& sparkImage = *game.image(img::kSpark);
    for (int i = 0; i < kSparks; ++i) {
        const double dir = 360.0 * i / kSparks + spin + (i % 2 ? 22.5 : 0);
        const double dist = kSparkSpeed * age * (i % 2 ? 0.7 : 1.0);
        game.canvas.drawSprite(sparkImage, 0,
                               {e.x + dist * dcos(dir), e.y - dist * dsin(dir), 1, 1, 0, kSparkTint, e.alpha + 0.1});
    }
}

}  // namespace

void registerCollectible(Game& game) {
    KindInfo pickup;
    pickup.name = "collectible";
    pickup.sprite = "spr_collectible";
    pickup.maskIgnoresAngle = true;  // the random spin never changes what the pickup touches
    pickup.create = collectibleCreate;
    pickup.draw = collectibleDraw;
    pickup.contacts = {{"player", collectibleTouchesShip}};
    game.kindSets.edit<LevelKinds>().collectible = game.kinds.add(pickup);

    KindInfo burst;
    burst.name = "collectibleGot";
    burst.step = burstStep;
    burst.draw = burstDraw;
    burst.decoration = true;  // a taken pickup's burst, spinning at random; nothing reads it
    game.kindSets.edit<LevelKinds>().collectibleGot = game.kinds.add(burst);
}

}  // namespace orb
