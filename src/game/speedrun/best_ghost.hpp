#pragma once
// The personal-best ghost of a timed single-level attempt: the stored best run of the level,
// played by a hidden second game in lockstep with the live one, its ship drawn translucent.
namespace orb {
struct Game;
// Creates the `bestGhost` entity in the level room of a timed single-level attempt (with or
// without a stored best, so the live run's entities are the same either way).
void bestGhostRoomCreation(Game& game);
void registerBestGhost(Game& game);
}  // namespace orb
