#pragma once
namespace orb {
struct Game;
// Depth of the shots and their break-up: drawn above the solids, below the ship.
constexpr int kBulletDepth = 50;
// Registers `bullet`, the spinning shot of the turrets, and `bullet_destroyed`, its break-up.
void registerBullets(Game& game);
}  // namespace orb
