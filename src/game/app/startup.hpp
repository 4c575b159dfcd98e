#pragma once
// The start-up sequence of the first room: launch values, settings and progress files, and
// the entities that live from the first room to the end.
namespace orb {
struct Game;
// Fills GameGlobals with its launch values and reads the settings and progress files.
void startup(Game& game);
// The creation steps of the first room.
void room_startupCreation(Game& game);
}  // namespace orb
