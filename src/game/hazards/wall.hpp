#pragma once
namespace orb {
struct Game;
struct Entity;
// Registers `wall`, the base solid; every hazard that kills on contact counts as a wall.
void registerWall(Game& game);
// Drawing of a wall: frame 0 at whole pixels, own scale and angle, in the level's solid colour.
void wallDraw(Game& game, Entity& e);
}  // namespace orb
