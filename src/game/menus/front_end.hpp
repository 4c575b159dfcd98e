#pragma once
// The front-end rooms: each gets the menu backdrop (images, tints, the drifting handler) and
// its one acting screen entity, found by kind name in the table of front_end.cpp. A screen
// whose kind is not registered yet leaves its room showing the backdrop alone.
namespace orb {
struct Game;
// The creation step of every front-end room but the first.
void frontEndRoomCreation(Game& game);
}  // namespace orb
