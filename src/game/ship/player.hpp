#pragma once
namespace orb {
struct Game;
struct Entity;
void registerPlayer(Game& game);
// One flight step of the ship.
void playmode(Game& game, Entity& ship);
// The image of the chosen ship, falling back to the default ship for a number without one.
const struct Image* shipImage(Game& game);
}  // namespace orb
