#pragma once
// The ship table: one row per ship of the ship select, with the value shipSprite holds
// (and config.cfg stores), its image, its labels, what opens it and its exhaust puffs.
// Slots 14 and 15 hold one ship on the Switch build and another on the Steam build; other
// builds leave them empty.
//
// Adding a ship: its row here and its image in art/images_ships.cpp.
#include <optional>

#include "game/achievements/achievements.hpp"

namespace orb {

enum class ShipUnlock {
    always,
    achievement,       // open once the row's achievement is unlocked
    deathlessRecords,  // open once every main and secret level has a 0-death record
};

// How the exhaust puffs behind the ship look and fade.
struct Exhaust {
    enum class Spin { none, any, rightAngles };  // the puff's angle, chosen at random
    const char* image = "spr_blast_hr";
    double startScale = 0.05;
    double startAlpha = 1;
    int frames = 1;           // the puff shows one of frames 0 .. frames-1, chosen at random
    Spin spin = Spin::none;
    double alphaStep = -0.1, scaleStep = -0.005;  // per frame
    double lateAfter = 0;     // frames; from then on (0: never) the steps below are added
    double lateAlphaStep = 0, lateScaleStep = 0;
    bool respinWhileFading = false;  // a new random angle every frame once the puff fades
    bool opaque = false;             // the puff stays fully opaque while it shrinks
};

constexpr int kAnyPlatform = -1;

struct ShipRow {
    int slot;             // grid place in the ship select: row slot / 4, column slot % 4
    int value;            // shipSprite, as stored in config.cfg
    const char* image;
    const char* label;    // shown while the ship is open
    ShipUnlock unlock;
    std::optional<ach::Id> achievement;  // the one that opens it, with ShipUnlock::achievement; else none
    const char* closedLabel;  // the task that opens it, shown while closed; "" for none
    int platform;         // the build kind (GameGlobals::platform) the ship belongs to, or kAnyPlatform
    Exhaust exhaust;
};

constexpr int kShipSlots = 16;
constexpr int kDefaultShip = 73;
constexpr const char* kLockedShipImage = "spr_shipLocked";  // a closed ship; image number 130

constexpr int kNoShip = -1;  // a value no ship has

// The whole ship value a stored shipSprite stands for, the same way everywhere: the nearest
// whole number when the stored value is one within the game's real tolerance
// (78.0000000000001 is ship 78), kNoShip otherwise (78.5 names no ship).
int shipValueOf(double stored);
// The ship with value v, or nullptr for a value no ship has.
const ShipRow* shipByValue(int v);
// The ship in a slot for a build kind, or nullptr for an empty slot.
const ShipRow* shipInSlot(int slot, double platform);
// The ship of the globals, the default ship for a value no ship has.
const ShipRow& chosenShip(const GameGlobals& g);
// Every row, for checks.
const ShipRow* shipRowsBegin();
const ShipRow* shipRowsEnd();

}  // namespace orb
