#pragma once
namespace orb {
struct Game;
// Runs once when a level is won: unlocks, records, and the move to the next room.
void levelEnd(Game& game);
}  // namespace orb
