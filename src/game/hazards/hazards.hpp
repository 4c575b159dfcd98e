#pragma once
namespace orb {
struct Game;
// Registers the moving solids, rotating bars, crushers, turrets and bullets.
void registerHazards(Game& game);
}  // namespace orb
