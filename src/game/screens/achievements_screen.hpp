#pragma once
namespace orb {
struct Game;
// Registers `achievementsMenu`, the one entity of room_achievements: all fourteen
// achievements with LOCKED or UNLOCKED, and BACK.
void registerAchievementsMenu(Game& game);
}  // namespace orb
