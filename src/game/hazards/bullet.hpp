#pragma once
namespace orb {
struct Game;
// Registers `bullet`, the spinning shot of the turrets, and `bullet_destroyed`, its break-up.
void registerBullets(Game& game);
}  // namespace orb
