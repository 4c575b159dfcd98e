#pragma once
namespace orb {
struct Game;
// Stores the mode, the level being played and the run counters in the one save slot.
void quicksave(Game& game);
}  // namespace orb
