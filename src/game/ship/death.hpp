#pragma once
namespace orb {
struct Game;
// Registers `death` (the explosion) and `player_fade` (the fading ship of a won level).
void registerDeath(Game& game);
}  // namespace orb
