#pragma once
namespace orb {
struct Game;
// Registers the ship select screen `shipSelect`: sixteen ships in a 4 x 4 grid and BACK.
void registerShipSelect(Game& game);
}  // namespace orb
