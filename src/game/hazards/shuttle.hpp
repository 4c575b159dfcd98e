#pragma once
namespace orb {
struct Game;
// Registers the two blocks that shuttle 60 px right and back: movingBlock_60 and lv4_movingSolid.
void registerShuttles(Game& game);
}  // namespace orb
