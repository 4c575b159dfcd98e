/*
 * Turns an achievement's number into its place in two parallel arrays, the fixed table of texts
 * below and the flags in the globals, with one shared range check in front of both.
 */
#include "game/achievements/achievements.hpp"

#include <string>

#include "base/fatal.hpp"

namespace orb {

// Rows must stand in the order of their ids without gaps: the lookup goes by position and doesn't
// compare the row's own id.
const std::array<AchievementRow, kAchievementCount> kAchievements = {{
    {ach::beatGame, "ach1", "Beat the game", "Beat the Game"},
    {ach::beatGameUnder10Minutes, "ach2", "Beat the game in under 10 minutes", "Beat the Game in under 10 Minutes"},
    {ach::tenCollectibles, "ach3", "Find 10 Collectibles", "Find 10 Collectibles"},
    {ach::gate, "ach4", "Go through the gate", "Go through the gate"},
    {ach::rideCircle, "ach5", "Ride the circle nonstop for 30 seconds", "Ride the Circle"},
    {ach::noDeaths, "ach6", "Level Select: Beat a level without dying", "Beat a level without dying"},
    {ach::noSlowMotion, "ach7", "Level Select: Beat a level without slow motion", "Beat a level without slow motion"},
    {ach::yoloMainStages, "ach8", "Level Select: Complete Each Main Stage in YOLO Mode",
     "Complete Each Main Stage in YOLO Mode"},
    {ach::under45Seconds, "ach9", "Level Select: Beat a level in under 45 seconds", "Beat a level in under 45 seconds"},
    {ach::secretLevel1, "ach10", "Beat Secret Level 1", "Beat Secret Level 1"},
    {ach::secretLevel2, "ach11", "Beat Secret Level 2", "Beat Secret Level 2"},
    {ach::secretLevel3, "ach12", "Beat Secret Level 3", "Beat Secret Level 3"},
    {ach::secretLevel4, "ach13", "Beat Secret Level 4", "Beat Secret Level 4"},
    {ach::secretLevel5, "ach14", "Beat Secret Level 5", "Beat Secret Level 5"},
}};

namespace {

// Ids count from 1 and positions from 0, so id 3 gives position 2, the "ach3" row. Zero is caught
// before the subtraction, which would otherwise wrap to a huge index.
std::size_t indexOf(ach::Id id) {
    if (id < 1 || id > kAchievementCount) internalError("no achievement has the number " + std::to_string(int(id)));
    return std::size_t(id - 1);
}

}  // namespace

const AchievementRow& achievementRow(ach::Id id) { return kAchievements[indexOf(id)]; }

// The reference leads into g itself, so assigning through it changes the flag, and it must not
// outlive g.
double& achievementFlag(GameGlobals& g, ach::Id id) { return g.ach[indexOf(id)]; }

}  // namespace orb
