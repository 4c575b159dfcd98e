#pragma once
namespace orb {
struct Game;
// Registers the pickup `collectible` and the burst `collectibleGot` it leaves.
void registerCollectible(Game& game);
}  // namespace orb
