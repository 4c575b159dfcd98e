#pragma once
namespace orb {
struct Game;
// Registers the pickup pointer `pointer`: it sits on the ship and turns toward the nearest
// pickup, fading out as the ship comes near it.
void registerPointer(Game& game);
}  // namespace orb
