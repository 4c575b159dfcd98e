#pragma once
namespace orb {
struct Game;
// Runs once when a level is won, from the level-won fade: the achievements the level earned,
// the records and the upload its mode keeps, and the move to the room the mode leads to.
// Every path ends with a change of room.
void levelEnd(Game& game);
}  // namespace orb
