#pragma once
namespace orb {
struct Game;
void registerDecor(Game& game);
}  // namespace orb
