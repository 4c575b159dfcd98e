#pragma once
namespace orb {
struct Game;
// Registers the four bars that turn at a steady rate: barofdeath, barLong_Counter,
// circularBarrier and lv3b_rotatorRight.
void registerRotatingBars(Game& game);
}  // namespace orb
