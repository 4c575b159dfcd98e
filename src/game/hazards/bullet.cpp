// Bullets: fly straight (the runtime's motion, speed and direction set by the turret) and
// spin, until they meet a solid after their first 10 frames or 120 frames run out; then
// they break up into a short harmless puff that grows, spins and fades over five frames.
#include "game/hazards/bullet.hpp"

#include <utility>

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace orb {

namespace {

constexpr double kStartScale = 0.1;
constexpr double kSpinPerFrame = 20;    // degrees
constexpr double kLifeFrames = 120;
constexpr double kGraceFrames = 10;     // frames in which a solid cannot stop the bullet
// Drawing: a faint black outline and a jittered black haze under the bullet.
constexpr double kOutlineAlpha = 0.1;
constexpr int kHazeCopies = 4;
constexpr int kHazeDrawsPerCopy = 6;                     // random numbers each haze copy takes
constexpr double kHazeJitter = 2;                        // px either way
constexpr double kHazeScaleMin = 0.85, kHazeScaleMax = 1.15;
constexpr double kHazeAngleJitter = 5;                   // degrees either way
constexpr double kHazeAlphaMin = 0.25, kHazeAlphaMax = 0.45;
constexpr std::uint32_t kBlack = 0x000000;
constexpr double kGlowAlpha = 0.4;  // the soft light in the level's colour under the bullet
// Break-up, per frame.
constexpr double kFadePerFrame = 0.2;
constexpr double kGrowthPerFrame = 0.075;
constexpr double kBreakSpinPerFrame = 4;  // degrees

struct BulletFields : FieldsBase {
    double timer = 0;  // frames lived
    void visit(FieldVisitor& v) override { v.real("timer", timer); }
};

std::uint32_t solidColour(const Game& game) { return clampToInt<std::uint32_t>(game.g.solidColor); }

void breakUp(Game& game, Entity& e) { game.rt.turnInto(e, hazardKinds(game).bullet_destroyed, true); }

void bulletCreate(Game& game, Entity& e) {
    e.fieldsOf<BulletFields>().timer = 0;
    e.angle = game.rng.real(0, 360);
    e.xscale = e.yscale = kStartScale;
}

void bulletStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<BulletFields>();
    f.timer += 1;
    e.angle += kSpinPerFrame;
    if (nearlyEqual(f.timer, kLifeFrames)) breakUp(game, e);
}

// The grace lets a turret standing inside a solid fire out of it.
void bulletTouchesWall(Game& game, Entity& e, Entity&) {
    if (e.fieldsOf<BulletFields>().timer > kGraceFrames) breakUp(game, e);
}

void bulletDraw(Game& game, Entity& e) {
    if (!e.sprite) return;
    // With nothing drawn (headless), only the random numbers matter: the same count is drawn,
    // so every later number, and so the run, stays the same.
    if (!game.canvas.rasterize()) {
        for (int i = 0; i < kHazeCopies * kHazeDrawsPerCopy; ++i) game.rng.next();
        return;
    }
    const Image& img = *e.sprite;
    // Decoration only, and no random numbers: the heat around the shot.
    game.canvas.drawSprite(*game.image(img::kBulletGlow), 0, {e.x, e.y, 1, 1, 0, solidColour(game), kGlowAlpha});
    for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
        game.canvas.drawSprite(img, 0, {e.x + dx, e.y + dy, e.xscale, e.yscale, e.angle, kBlack, kOutlineAlpha});
    for (int i = 0; i < kHazeCopies; ++i) {
        double dx = game.rng.real(-kHazeJitter, kHazeJitter), dy = game.rng.real(-kHazeJitter, kHazeJitter);
        double sx = e.xscale * game.rng.real(kHazeScaleMin, kHazeScaleMax);
        double sy = e.yscale * game.rng.real(kHazeScaleMin, kHazeScaleMax);
        double angle = e.angle + game.rng.real(-kHazeAngleJitter, kHazeAngleJitter);
        double alpha = game.rng.real(kHazeAlphaMin, kHazeAlphaMax);
        game.canvas.drawSprite(img, 0, {e.x + dx, e.y + dy, sx, sy, angle, kBlack, alpha});
    }
    game.canvas.drawSprite(img, 0, {e.x, e.y, e.xscale, e.yscale, e.angle, solidColour(game), 1});
}

void breakUpCreate(Game& game, Entity& e) {
    e.tint = solidColour(game);
    e.xscale = e.yscale = kStartScale;
}

// Drawn plainly: its image with its tint, opacity, scale and angle.
void breakUpStep(Game& game, Entity& e) {
    e.alpha -= kFadePerFrame;
    e.xscale += kGrowthPerFrame;
    e.yscale += kGrowthPerFrame;
    e.speed = 0;
    e.tint = solidColour(game);
    e.angle += kBreakSpinPerFrame;
    if (atOrBelow(e.alpha, 0)) game.rt.destroy(e);
}

}  // namespace

void registerBullets(Game& game) {
    KindInfo bullet;
    bullet.name = "bullet";
    bullet.sprite = "spr_bullet";
    bullet.depth = kBulletDepth;
    // The image is round: the random spin must never change what the bullet hits.
    bullet.maskIgnoresAngle = true;
    bullet.create = bulletCreate;
    bullet.step = bulletStep;
    bullet.draw = bulletDraw;
    // Stopped by everything that counts as a wall (every solid, moving or not).
    bullet.contacts = {{"wall", bulletTouchesWall}};
    game.kindSets.edit<HazardKinds>().bullet = game.kinds.add(bullet);

    // Not a `bullet`: the ship's hazard test ignores it.
    KindInfo broken;
    broken.name = "bullet_destroyed";
    broken.sprite = "spr_bullet";
    broken.depth = kBulletDepth;
    broken.maskIgnoresAngle = true;
    broken.create = breakUpCreate;
    broken.step = breakUpStep;
    game.kindSets.edit<HazardKinds>().bullet_destroyed = game.kinds.add(broken);
}

}  // namespace orb
