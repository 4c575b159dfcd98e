#pragma once
// Toggled thrust: with the assist on, a press of thrust turns it on and the next press turns
// it off, for players who cannot hold a button down through a level.
namespace orb {

struct Game;
struct InputActions;

// Turns the held thrust of `a` into the toggled one when the assist is on; leaves it alone
// otherwise. `waiting`: the ship waits for its first thrust, which starts it with thrust off.
void applyThrustMode(Game& game, InputActions& a, bool waiting);

}  // namespace orb
