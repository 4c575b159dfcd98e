#pragma once
// Stick edges: each direction of the left stick of gamepads 0 .. 3 as held, pressed and
// released flags in GameGlobals, which the action mapping reads like buttons. The same
// threshold starts and ends a push. Run by the controller: `joystickInit` on its creation,
// `joystickStep` first in its step, and its timer 1 (`kStickEdgeTimer`) clears the pressed
// and released flags one frame after an edge, before that frame's step.
namespace orb {
struct Game;
struct Entity;
constexpr int kStickEdgeTimer = 1;
void joystickInit(Game& game);
void joystickStep(Game& game, Entity& controller);
void joystickClearEdges(Game& game);
}  // namespace orb
