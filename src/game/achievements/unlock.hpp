#pragma once
#include "game/achievements/achievements.hpp"
namespace orb {
struct Game;
// The one way to unlock an achievement; the toast shows the row's toast text.
void unlockAchievement(Game& game, ach::Id id);
}  // namespace orb
