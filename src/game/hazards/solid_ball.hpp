#pragma once
namespace orb {
struct Game;
// Registers ss2_solidBall, the still ball whose colour warms as the ship comes near.
void registerSolidBall(Game& game);
}  // namespace orb
