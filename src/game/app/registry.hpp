#pragma once
#include <span>

#include "game/core/rooms.hpp"

namespace orb {
struct Game;
// Every entity kind of the game, in one place (each subsystem keeps the ids its registrations
// return in its own set), then introduceKinds.
void registerKinds(Game& game);
// Hands each subsystem the ids of the kinds it meets in the subsystems above it, which it may
// not include: the ship the level's pickups and win and the hazards' walls and bullets, the
// hazards the level's pickups, the speedrun's ghost the ship.
void introduceKinds(Game& game);
// Every room in room order with its creation steps, once the room table is checked.
void registerRooms(Game& game);
// Stops the game with an internal error naming every fault of `rows` (roomTableFaults, and a
// screen room whose screen is no registered kind); registerRooms checks the game's own table.
void checkRoomTable(const Game& game, std::span<const RoomRow> rows);
}  // namespace orb
