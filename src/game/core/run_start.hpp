#pragma once
namespace orb {
struct Game;
// Clears the counters of a run; leaves the modes, the last level and every setting alone.
void runStart(Game& game);
}  // namespace orb
