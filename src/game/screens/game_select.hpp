#pragma once
namespace orb {
struct Game;
// `gameSelect`: the four full runs, the level select and the way back.
void registerGameSelect(Game& game);
}  // namespace orb
