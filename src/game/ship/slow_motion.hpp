#pragma once
namespace orb {
struct Game;
struct InputActions;
// Slow motion: while the slow action is held and a ship flies, the frame rate falls by 2 a
// frame toward 30 and every such frame counts in slowTimer and leaves an after-image.
// Called by the controller in its final overlay pass, right after `input`, with the
// actions that call set.
void slowMotion(Game& game, const InputActions& a);
void registerSlowTrace(Game& game);
}  // namespace orb
