#pragma once
// The achievement table: one row per achievement with its number, its flag name (also the
// name the store knows it by and the key in runs.runs), the text of the achievements screen
// and the text of its toast. What a flag opens is told by the rows that read it (the ship
// table, the level select).
#include <array>

#include "game/core/game_globals.hpp"

namespace orb {

namespace ach {
enum Id : int {
    beatGame = 1,
    beatGameUnder10Minutes = 2,
    tenCollectibles = 3,
    gate = 4,
    rideCircle = 5,
    noDeaths = 6,
    noSlowMotion = 7,
    yoloMainStages = 8,
    under45Seconds = 9,
    secretLevel1 = 10, secretLevel2 = 11, secretLevel3 = 12, secretLevel4 = 13, secretLevel5 = 14,
};
}  // namespace ach

struct AchievementRow {
    ach::Id id;
    const char* flag;        // "ach1" .. "ach14"
    const char* screenText;  // the achievements screen
    const char* toastText;   // the toast of an unlock
};

extern const std::array<AchievementRow, kAchievementCount> kAchievements;

const AchievementRow& achievementRow(ach::Id id);
// The flag in the globals: 0 locked, 1 unlocked.
double& achievementFlag(GameGlobals& g, ach::Id id);

}  // namespace orb
