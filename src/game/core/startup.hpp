#pragma once
namespace orb {
struct Game;
// Fills GameGlobals with its launch values and reads the settings and progress files.
void startup(Game& game);
// Clears the counters of a run; leaves the modes, the last level and every setting alone.
void runStart(Game& game);
// The creation steps of the first room.
void room_startupCreation(Game& game);
}  // namespace orb
