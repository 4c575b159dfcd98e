#pragma once
// The pad's Select and Back buttons in a corner of the menus while a pad is in use, so a pad
// player sees which button does what on every screen. Keyboard and touch players see nothing
// of it; nothing of play reads it.
namespace orb {

struct Game;

// Drawn by the controller in its final overlay pass, over the room's own drawing: on every
// screen and result screen (but those that name their own buttons) and in the pause menus.
void drawButtonPrompt(Game& game);

}  // namespace orb
