#pragma once
namespace orb {
struct Game;
// Registers the crushers lv7_crusherRight and lv7_crusherLeft (its mirror image).
void registerCrushers(Game& game);
}  // namespace orb
