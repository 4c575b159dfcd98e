#pragma once
namespace orb {
struct Game;
void registerBlast(Game& game);
}  // namespace orb
