#pragma once
namespace orb {
struct Game;
// Registers the turret family: the abstract kind turretBarrel and the ten barrel kinds
// that count as it (fixed, sweeping, snapping and limited-aim barrels).
void registerTurrets(Game& game);
}  // namespace orb
