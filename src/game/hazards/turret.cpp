// Turrets: fixed gun barrels that fire a bullet at a steady interval. Some hold their aim,
// some sweep back and forth, some follow the ship. A barrel at angle A fires along A + 90,
// so one at 0 fires straight up.
#include "game/hazards/turret.hpp"

#include <algorithm>
#include <string>

#include "base/fatal.hpp"
#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/hazards/bullet.hpp"
#include "game/hazards/hazard_kinds.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {

constexpr double kMuzzleDistance = 19;  // px from the barrel's pivot along the firing direction
constexpr double kBulletSpeed = 2;      // px per frame
constexpr int kBarrelDepth = 0;
constexpr double kFiringOffset = 90;    // degrees from the drawing angle to the firing direction
constexpr double kTurnSpeed = 1;        // degrees per frame
constexpr double kOtherLowerBound = 45; // the other-bounds barrel never aims below this angle
// The way a sweeping barrel turns; dumps show the number.
enum class Turn { counterClockwise = 0, clockwise = 1 };

enum class Aim {
    Fixed,               // never turns
    Sweep,               // swings between its limits
    Snap,                // points at the ship at once, without limits
    Limited,             // turns toward the ship within its limits
    LimitedOtherBounds,  // as Limited, with limits offset by the placed angle
};

struct TurretRow {
    const char* name;
    double interval;   // frames between shots
    double halfRange;  // degrees either side of the placed angle (0: no limits)
    Aim aim;
};

constexpr TurretRow kTurrets[] = {
    {"turretBarrel_straight", 45, 0, Aim::Fixed},
    {"turretBarrel_straight_rapid", 35, 0, Aim::Fixed},
    {"turretBarrel_rotate45", 45, 22.5, Aim::Sweep},
    {"turretBarrel_rotate90", 45, 45, Aim::Sweep},
    {"turretBarrel_rotate180", 45, 90, Aim::Sweep},
    {"lv7_turret", 20, 85, Aim::Sweep},
    {"turretBarrel_seeking", 45, 0, Aim::Snap},
    {"turretBarrel_seeking_rapidFire", 30, 0, Aim::Snap},
    {"turretBarrel_seeking_rapidFire_limited90Angke", 30, 45, Aim::Limited},
    {"turretBarrel_seeking_rapidFire_limited90Angke1", 30, 45, Aim::LimitedOtherBounds},
};

struct TurretFields : FieldsBase {
    double startingAngle = 0;
    double maxAngle = 0, minAngle = 0;
    double turnSpeed = kTurnSpeed;
    Turn moving = Turn::counterClockwise;
    double desAngle = 0;
    double firingRate = 0;  // frames between shots
    double timer = 0;       // frames since the last shot
    void visit(FieldVisitor& v) override {
        v.real("startingAngle", startingAngle);
        v.real("maxAngle", maxAngle);
        v.real("minAngle", minAngle);
        v.real("turnSpeed", turnSpeed);
        double turning = double(moving);
        v.real("moving", turning);
        v.real("desAngle", desAngle);
        v.real("firingRate", firingRate);
        v.real("timer", timer);
    }
};

// The row the barrel's kind was registered from.
const TurretRow& rowOf(const Game& game, const Entity& e) {
    const KindInfo& kind = game.kinds[e.kind];
    if (!kind.tableRow) internalError("the kind '" + kind.name + "' has no turret row");
    return *static_cast<const TurretRow*>(kind.tableRow);
}

void turretCreate(Game& game, Entity& e) {
    const TurretRow& row = rowOf(game, e);
    auto& f = e.fieldsOf<TurretFields>();
    f.startingAngle = e.angle;
    f.maxAngle = f.startingAngle + row.halfRange;
    f.minAngle = f.startingAngle - row.halfRange;
    f.turnSpeed = kTurnSpeed;
    f.moving = Turn::counterClockwise;
    f.desAngle = f.startingAngle;
    f.firingRate = row.interval;
    f.timer = 0;
}

void shoot(Game& game, const Entity& barrel) {
    const double dir = barrel.angle + kFiringOffset;
    Entity& b = game.rt.create(hazardKinds(game).bullet, barrel.x + kMuzzleDistance * dcos(dir),
                               barrel.y - kMuzzleDistance * dsin(dir), kBulletDepth);
    b.direction = dir;
    b.speed = kBulletSpeed;
}

// Counts frames and fires every `firingRate` frames, whatever the ship does.
void countAndFire(Game& game, Entity& e, TurretFields& f) {
    f.timer += 1;
    if (!nearlyEqual(f.timer, f.firingRate)) return;
    shoot(game, e);
    f.timer = 0;
}

// The barrel's angle that points at the ship: 0 fires up, so the direction minus 90.
// Lies in [-90, 270) and is compared as a plain number, never wrapped.
double angleToward(const Entity& barrel, const Entity& ship) {
    return pointDirection(barrel.x, barrel.y, ship.x, ship.y) - kFiringOffset;
}

void fixedStep(Game& game, Entity& e) { countAndFire(game, e, e.fieldsOf<TurretFields>()); }

// Turn first, then check the limits: the turning points are the first whole steps at or
// beyond them (placed at 0, rotate45 swings between +23 and -23). The shot uses the new angle.
void sweepStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<TurretFields>();
    if (f.moving == Turn::counterClockwise) e.angle += f.turnSpeed;
    if (f.moving == Turn::clockwise) e.angle -= f.turnSpeed;
    if (atOrAbove(e.angle, f.maxAngle)) f.moving = Turn::clockwise;
    if (atOrBelow(e.angle, f.minAngle)) f.moving = Turn::counterClockwise;
    countAndFire(game, e, f);
}

// The shot uses last frame's angle; with no ship (death animation) the barrel keeps its angle.
void snapStep(Game& game, Entity& e) {
    countAndFire(game, e, e.fieldsOf<TurretFields>());
    if (Entity* ship = game.rt.first(shipKinds(game).player)) e.angle = angleToward(e, *ship);
}

// Step up if below the target, then down if (now) above it: the barrel settles on the highest
// whole step at or below the target instead of hovering around it.
void turnToward(Entity& e, const TurretFields& f) {
    if (e.angle < f.desAngle && !nearlyEqual(e.angle, f.desAngle)) e.angle += f.turnSpeed;
    if (e.angle > f.desAngle && !nearlyEqual(e.angle, f.desAngle)) e.angle -= f.turnSpeed;
}

// With no ship the barrel keeps turning toward the last target it had.
void aimAtShip(Game& game, const Entity& e, TurretFields& f) {
    if (Entity* ship = game.rt.first(shipKinds(game).player)) f.desAngle = angleToward(e, *ship);
}

// Both clamps run in this order, so the lower limit wins when the two cross.
void clampTarget(TurretFields& f, double upper, double lower) {
    if (f.desAngle > upper) f.desAngle = upper;
    if (f.desAngle < lower) f.desAngle = lower;
}

void limitedStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<TurretFields>();
    countAndFire(game, e, f);
    aimAtShip(game, e, f);
    clampTarget(f, f.maxAngle, f.minAngle);
    turnToward(e, f);
}

// The limits count from the placed angle a second time: the upper one is twice the placed
// angle plus the half-range, the lower one always 45. Placed at 0 the barrel turns to 45 and stays.
void limitedOtherBoundsStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<TurretFields>();
    countAndFire(game, e, f);
    aimAtShip(game, e, f);
    clampTarget(f, f.startingAngle + f.maxAngle, f.startingAngle - f.minAngle);
    turnToward(e, f);
}

Handler stepFor(Aim aim) {
    switch (aim) {
        case Aim::Fixed: return fixedStep;
        case Aim::Sweep: return sweepStep;
        case Aim::Snap: return snapStep;
        case Aim::Limited: return limitedStep;
        case Aim::LimitedOtherBounds: return limitedOtherBoundsStep;
    }
    return fixedStep;
}

// What the barrel shows of its next shot, read from its own fields and drawn only: a dotted
// sight along the line the shot will fly, brightening as the shot nears, and a light that
// gathers in the barrel's mouth over the last frames before it fires.
constexpr int kSightDots = 5;
constexpr double kSightFirst = 27, kSightGap = 8;       // px from the pivot
constexpr double kSightAlphaLow = 0.3, kSightAlphaHigh = 0.75;
constexpr double kChargeFrom = 0.55;                     // share of the interval when the light starts
constexpr double kChargeAlpha = 0.95, kChargeScaleLow = 0.3, kChargeScaleHigh = 1.0;

// 0 just after a shot, 1 on the frame before the next (the step has counted this frame).
double shotNearness(const TurretFields& f) {
    if (!(f.firingRate > 0)) return 0;
    return std::clamp((f.timer + 1) / f.firingRate, 0.0, 1.0);
}

void drawSight(Game& game, const Entity& e, const TurretFields& f, std::uint32_t solid) {
    const double near = shotNearness(f);
    const double dir = e.angle + kFiringOffset, c = dcos(dir), s = dsin(dir);
    const Image& dot = *game.image(img::kTurretAimDot);
    for (int i = 0; i < kSightDots; ++i) {
        const double along = kSightFirst + kSightGap * i;
        const double fade = 1 - double(i) / kSightDots;
        const double alpha = (kSightAlphaLow + (kSightAlphaHigh - kSightAlphaLow) * near) * fade;
        game.canvas.drawSprite(dot, 0, {e.x + along * c, e.y - along * s, 1, 1, 0, solid, alpha});
    }
    if (near < kChargeFrom) return;
    const double t = (near - kChargeFrom) / (1 - kChargeFrom);
    const double scale = kChargeScaleLow + (kChargeScaleHigh - kChargeScaleLow) * t;
    game.canvas.drawSprite(*game.image(img::kTurretCharge), 0,
                           {e.x + kMuzzleDistance * c, e.y - kMuzzleDistance * s, scale, scale, 0, 0xFFFFFF,
                            kChargeAlpha * t * t});
}

// The mount stays as placed; the barrel over it turns. Both in the level's solid colour.
void turretDraw(Game& game, Entity& e) {
    const auto solid = clampToInt<std::uint32_t>(game.g.solidColor);
    const auto* f = e.fieldsIf<TurretFields>();
    if (f && game.canvas.rasterize()) drawSight(game, e, *f, solid);
    const double mountAngle = f ? f->startingAngle : e.angle;
    if (const Image* mount = game.image(img::kTurretMount))
        game.canvas.drawSprite(*mount, 0, {e.x, e.y, e.xscale, e.yscale, mountAngle, solid, e.alpha});
    if (e.sprite) game.canvas.drawSprite(*e.sprite, 0, {e.x, e.y, e.xscale, e.yscale, e.angle, solid, e.alpha});
}

}  // namespace

void registerTurrets(Game& game) {
    // The family every barrel counts as; it is never placed itself. Barrels stand on solids
    // and do not count as `wall`: the solid under a barrel is what kills the ship.
    KindInfo family;
    family.name = "turretBarrel";
    family.sprite = "spr_turretBarrel";
    family.depth = kBarrelDepth;
    family.placeable = false;
    game.kindSets.edit<HazardKinds>().turretBarrel = game.kinds.add(family);

    for (const TurretRow& row : kTurrets) {
        KindInfo k;
        k.name = row.name;
        k.parent = "turretBarrel";
        k.sprite = "spr_turretBarrel";
        k.depth = kBarrelDepth;
        k.create = turretCreate;
        k.step = stepFor(row.aim);
        k.draw = turretDraw;
        k.tableRow = &row;
        game.kinds.add(k);
    }
}

}  // namespace orb
