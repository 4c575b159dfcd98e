#pragma once
namespace orb {
struct Game;
void registerLoadSprites(Game& game);
}  // namespace orb
