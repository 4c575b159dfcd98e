#pragma once
namespace orb {
struct Game;
// Registers lv10_slidingSolid, the block that travels a square, and lv10_sliderDecor, its shadow.
void registerSlidingSolid(Game& game);
}  // namespace orb
