#pragma once
namespace orb {
struct Game;
// `mainMenu`: the hub of the front end.
void registerMainMenu(Game& game);
}  // namespace orb
