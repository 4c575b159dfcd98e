#pragma once
// The achievement table: one row per achievement with its number, its flag name (also the
// name the store knows it by and the key in runs.runs), the text of the achievements screen
// and the text of its toast. What a flag opens is told by the rows that read it (the ship
// table, the room table).
#include <array>

#include "game/core/achievement_ids.hpp"
#include "game/core/game_globals.hpp"

namespace orb {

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
