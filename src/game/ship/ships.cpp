/*
 * Holds the fixed ship table and answers lookups in it by stored value or by menu slot. A stored
 * real is first reduced to a whole number, then matched against the rows, and the chosen ship
 * falls back to the default row when nothing matches. The exhaust presets stand before the table
 * because its rows copy them. Nothing here changes at run time, so the row pointers and references
 * handed out stay valid for the whole program.
 */
#include "game/ship/ships.hpp"

#include <cmath>
#include <iterator>

#include "base/math.hpp"

namespace orb {

namespace {

using enum ShipUnlock;
using Spin = Exhaust::Spin;


constexpr Exhaust kPlainPuff{};
// Lingers, then vanishes quickly: 30 steps take scale from 0.05 to 0.02 and alpha from 0.5 to
// 0.47. From step 31 the late steps are added, so scale loses 0.006 a frame and drops below 0 on
// step 34, which ends the puff while alpha is still about 0.27.
constexpr Exhaust kCloakedPuff{.startAlpha = 0.5, .alphaStep = -0.001, .scaleStep = -0.001, .lateAfter = 30,
                               .lateAlphaStep = -0.05, .lateScaleStep = -0.005};
constexpr Exhaust kPrismPuff{.image = "spr_blast_prism", .scaleStep = -0.01};
constexpr Exhaust kLancerPuff{.image = "spr_blast_lancer", .startScale = 1, .scaleStep = -0.05,
                              .respinWhileFading = true};
// With alpha held at 1, only the scale can end this puff: 1 / 0.125 gives 8 frames. A scaleStep of
// 0 here would leave it alive forever.
constexpr Exhaust kKestrelPuff{.image = "spr_blast_kestrel", .startScale = 1, .alphaStep = 0, .scaleStep = -0.125,
                               .opaque = true};
constexpr Exhaust kVesperPuff{.image = "spr_blast_vesper", .startScale = 0.1, .frames = 3, .spin = Spin::any};
constexpr Exhaust kCoinPuff{.image = "spr_blast_coins", .startScale = 0.2, .frames = 4, .spin = Spin::rightAngles};

constexpr std::nullopt_t kNone = std::nullopt;  // rows no achievement opens

// Values must be unique, since the lookup by value stops at the first match. A slot may repeat
// only with different platforms, as 14 and 15 do. Changing a value orphans the choice already
// saved in config.cfg.
constexpr ShipRow kShips[] = {
    {0, 73, "spr_ship_default", "Default Ship", always, kNone, "", kAnyPlatform, kPlainPuff},
    {1, 77, "spr_ship_inverse", "Inverse Ship", always, kNone, "", kAnyPlatform, kPlainPuff},
    {2, 84, "spr_ship_black", "Black Ship", achievement, ach::noDeaths, "Beat a Single Stage without Dying",
     kAnyPlatform, kPlainPuff},
    {3, 88, "spr_ship_hitbox", "Hitbox Ship", achievement, ach::yoloMainStages, "Complete Each Main Stage in Yolo Mode",
     kAnyPlatform, kPlainPuff},
    {4, 81, "spr_ship_invisible", "Cloaked Ship", achievement, ach::under45Seconds,
     "Complete a level in under 45 seconds in level select mode", kAnyPlatform, kCloakedPuff},
    {5, 87, "spr_ship_modern", "Modern Ship", achievement, ach::gate, "Go through the gate", kAnyPlatform, kPlainPuff},
    {6, 74, "spr_ship_8bit", "8-Bit Ship", achievement, ach::beatGame, "Beat the game", kAnyPlatform, kPlainPuff},
    {7, 76, "spr_ship_prism", "Prism Ship", achievement, ach::noSlowMotion,
     "beat a level in level select without using slow motion", kAnyPlatform, kPrismPuff},
    {8, 75, "spr_ship_lancer", "Lancer Ship", achievement, ach::secretLevel2, "Beat Secret Level 2", kAnyPlatform,
     kLancerPuff},
    {9, 80, "spr_ship_kestrel", "Kestrel Ship", achievement, ach::rideCircle, "Ride the Circle Nonstop for 30 Seconds",
     kAnyPlatform, kKestrelPuff},
    {10, 83, "spr_ship_drifter", "Drifter Ship", achievement, ach::beatGameUnder10Minutes,
     "Beat the game in under 10 minutes", kAnyPlatform, kPlainPuff},
    {11, 82, "spr_ship_vesper", "Vesper Ship", achievement, ach::secretLevel5, "Beat Secret Level 5", kAnyPlatform,
     kVesperPuff},
    {12, 89, "spr_ship_lattice", "Lattice Ship", achievement, ach::secretLevel4, "Beat Secret Level 4", kAnyPlatform,
     kPlainPuff},
    {13, 90, "spr_ship_cometHead", "Comet Ship", deathlessRecords, kNone, "Beat every single level in Yolo Mode",
     kAnyPlatform, kPlainPuff},
    {14, 86, "spr_ship_tipJar", "Tip Jar -- Thank you!", always, kNone, "", kSteamBuild, kCoinPuff},
    {14, 78, "spr_ship_switchblue", "Neon Blue", always, kNone, "", kSwitchBuild, kPlainPuff},
    {15, 85, "spr_ship_gold", "Gold Ship", always, kNone, "", kSteamBuild, kPlainPuff},
    {15, 79, "spr_ship_switchred", "Neon Red", always, kNone, "", kSwitchBuild, kPlainPuff},
};

}  // namespace

int shipValueOf(double stored) {
    const double whole = std::round(stored);
    if (!nearlyEqual(stored, whole)) return kNoShip;
    return clampToInt(whole);
}

const ShipRow* shipByValue(int v) {
    for (const ShipRow& s : kShips)
        if (s.value == v) return &s;
    return nullptr;
}

// A row for any platform fits every build; otherwise the platform must match exactly, so slot 14
// gives value 86 on Steam and 78 on Switch.
const ShipRow* shipInSlot(int slot, double platform) {
    for (const ShipRow& s : kShips)
        if (s.slot == slot && (s.platform == kAnyPlatform || s.platform == platform)) return &s;
    return nullptr;
}

// The fallback is dereferenced unchecked, so the table must keep a row with kDefaultShip.
const ShipRow& chosenShip(const GameGlobals& g) {
    const ShipRow* s = shipByValue(shipValueOf(g.shipSprite));
    return s ? *s : *shipByValue(kDefaultShip);
}

const ShipRow* shipRowsBegin() { return std::begin(kShips); }
const ShipRow* shipRowsEnd() { return std::end(kShips); }

}  // namespace orb
