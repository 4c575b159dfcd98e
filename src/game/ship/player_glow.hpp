#pragma once
namespace orb {
struct Game;
void registerPlayerGlow(Game& game);
}  // namespace orb
