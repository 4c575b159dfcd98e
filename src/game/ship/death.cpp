// The explosion of a destroyed ship: grows and fades for 30 frames, then the run goes on
// with a fresh ship at the start point, restarts (yolo) or ends (out of lives).
#include "game/ship/death.hpp"

#include <cstdint>

#include "base/checked_int.hpp"
#include "base/math.hpp"
#include "base/screen.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/core/rooms.hpp"
#include "game/core/run_start.hpp"
#include "game/ship/ship_fields.hpp"
#include "game/ship/ships.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {

constexpr double kEngineCutMs = 10;  // the engine falls silent with the explosion
constexpr double kStartScale = 0.25;
constexpr double kGrowthDivisor = 5;   // scale grows by timer / 5 each frame
constexpr double kFadePerFrame = 0.05;
constexpr double kDecisionFrame = 30;
constexpr double kGentleBlast = 0.3;  // the blast's share of its opacity with reduced flashing

// Debris: a handful of shards the explosion throws out, which fall and come to rest on the
// solids below and fade a few seconds later. Decoration only: nothing reads them, and their
// scatter comes from where the ship died, never from the game's random numbers.
constexpr int kShards = 9;
constexpr int kShardImages = 3;
constexpr int kDebrisDepth = 10;           // behind the ship and its exhaust, over the bullets
constexpr double kShardSpeedLow = 0.9, kShardSpeedHigh = 2.6;  // px per frame
constexpr double kShardLift = 1.2;         // px per frame upward added to every shard
constexpr double kShardFall = 0.09;        // px per frame, added to the fall each frame
constexpr double kShardSpinHigh = 14;      // degrees per frame
constexpr double kRestFrames = 240;        // at rest this long, a shard starts to fade
constexpr double kFlightFrames = 600;      // a shard that never lands fades after this long
constexpr double kShardFade = 1.0 / 45;    // opacity per frame

struct DebrisFields : FieldsBase {
    double vx = 0, vy = 0, spin = 0;  // px and degrees per frame
    double age = 0, resting = 0;      // frames
    void visit(FieldVisitor& v) override {
        v.look("vx", vx);
        v.look("vy", vy);
        v.look("spin", spin);
        v.look("age", age);
        v.look("resting", resting);
    }
};

// A well-mixed number in [0, 1) from a seed: the shards' scatter, the same wherever the same
// death happens.
double scatter(std::uint64_t seed) {
    seed += 0x9E3779B97F4A7C15ull;
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9ull;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBull;
    seed ^= seed >> 31;
    return double(seed >> 11) / double(1ull << 53);
}

void throwDebris(Game& game, const Entity& ship) {
    const std::uint64_t place = std::uint64_t(floorToInt<std::int64_t>(ship.x * 8)) * 73856093u ^
                                std::uint64_t(floorToInt<std::int64_t>(ship.y * 8)) * 19349663u ^
                                std::uint64_t(clampToInt<std::int64_t>(game.g.deaths)) * 83492791u;
    for (int i = 0; i < kShards; ++i) {
        const std::uint64_t seed = place * 31 + std::uint64_t(i) * 1000003u;
        const double dir = 360.0 * i / kShards + 30 * (scatter(seed) - 0.5);
        const double speed = kShardSpeedLow + (kShardSpeedHigh - kShardSpeedLow) * scatter(seed + 1);
        Entity& d = game.rt.create(shipKinds(game).shipDebris, ship.x, ship.y, kDebrisDepth);
        auto& f = d.fieldsOf<DebrisFields>();
        f.vx = speed * dcos(dir);
        f.vy = -speed * dsin(dir) - kShardLift;
        f.spin = kShardSpinHigh * (2 * scatter(seed + 2) - 1);
        d.frame = i % kShardImages;
        d.angle = 360 * scatter(seed + 3);
    }
}

// Falls until the next step would take it into a solid; there it rests (and falls again
// should the solid move away).
void debrisStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<DebrisFields>();
    f.age += 1;
    f.vy += kShardFall;
    if (game.rt.touchingAt(e, e.x + f.vx, e.y + f.vy, shipKinds(game).met.wall)) {
        f.vx = f.vy = 0;
        f.resting += 1;
    } else {
        e.x += f.vx;
        e.y += f.vy;
        e.angle += f.spin;
        f.resting = 0;
    }
    const bool outside = e.y > game.rt.roomHeight() + kScreenHeight;
    if (f.resting > kRestFrames || f.age > kFlightFrames || outside) e.alpha -= kShardFade;
    if (atOrBelow(e.alpha, 0) || outside) game.rt.destroy(e);
}

void deathCreate(Game& game, Entity& e) {
    throwDebris(game, e);
    auto& f = e.fieldsOf<ShipFields>();
    f.timer = 0;
    game.audio().fadeGain(snd::engine, 0, kEngineCutMs);
    e.speed = 0;
    f.vspd = 0;
    e.direction = 90;
    e.alpha = 1;
    e.xscale = e.yscale = kStartScale;
    e.depth = -999;
    e.sprite = game.image(img::kDeathBlast);
}

void decide(Game& game, Entity& e, ShipFields& f) {
    GameGlobals& g = game.g;
    const ModeRules& mode = modeRules(g);
    if (mode.lives == Lives::oneLifeRestart) {
        runStart(game);
        game.rt.restartRoom();
    }
    if (mode.lives == Lives::limited && !livesLifted(game) && g.deaths == mode.lifeCount) game.rt.gotoRoom(room_gameOver);
    e.x = g.startX;
    e.y = g.startY;
    f.vspd = 0;
    e.speed = 0;
    e.direction = 90;
    e.angle = 0;
    game.rt.turnInto(e, shipKinds(game).player, true);
}

void deathStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ShipFields>();
    f.timer += 1;
    e.xscale += f.timer / kGrowthDivisor;
    e.yscale = e.xscale;
    e.alpha -= kFadePerFrame;
    if (f.timer == kDecisionFrame) decide(game, e, f);
}

// The blast as it is, or, with reduced flashing, a faint one that only glows.
void deathDraw(Game& game, Entity& e) {
    if (!e.sprite) return;
    const double alpha = game.assists.reduceFlashing ? e.alpha * kGentleBlast : e.alpha;
    game.canvas.drawSprite(*e.sprite, clampToInt(e.frame), {e.x, e.y, e.xscale, e.yscale, e.angle, e.tint, alpha});
}

// The fading copy a won level leaves behind; it never runs creation steps.
void playerFadeStep(Game& game, Entity& e) {
    constexpr double kFade = 0.1, kDrift = 0.01;
    if (const ShipRow* ship = shipByValue(shipValueOf(game.g.shipSprite))) e.sprite = game.image(ship->image);
    e.alpha -= kFade;
    e.speed += kDrift;
    if (e.speed < 0) e.speed = 0;
}

}  // namespace

void registerDeath(Game& game) {
    KindInfo death;
    death.name = "death";
    death.create = deathCreate;
    death.step = deathStep;
    death.draw = deathDraw;
    death.depth = -999;
    game.kindSets.edit<ShipKinds>().death = game.kinds.add(death);

    KindInfo debris;
    debris.name = "shipDebris";
    debris.sprite = "spr_shipDebris";
    debris.depth = kDebrisDepth;
    debris.step = debrisStep;
    debris.decoration = true;  // shards of a destroyed ship: nothing touches or reads them
    debris.placeable = false;
    game.kindSets.edit<ShipKinds>().shipDebris = game.kinds.add(debris);

    KindInfo fade;
    fade.name = "player_fade";
    fade.step = playerFadeStep;
    game.kindSets.edit<ShipKinds>().player_fade = game.kinds.add(fade);
}

}  // namespace orb
