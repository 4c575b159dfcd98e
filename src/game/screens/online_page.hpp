#pragma once
// The Online page: the board's address and the player's name on it (game/modes/online_boards.hpp).
namespace orb {
struct Game;
void registerOnlinePage(Game& game);
}  // namespace orb
