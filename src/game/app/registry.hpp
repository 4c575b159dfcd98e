#pragma once
namespace orb {
struct Game;
// Every entity kind of the game, in one place.
void registerKinds(Game& game);
// Every room in room order with its creation steps.
void registerRooms(Game& game);
}  // namespace orb
