#pragma once
// The pause, run by the controller: opening it, the freeze of every other entity while it is
// open, and its menus (with SAVE for the modes that can be saved, without it otherwise).
#include "game/input/input.hpp"
#include "game/pause/pause_state.hpp"

namespace orb {
struct Game;
struct Entity;
// Opens the pause when it is asked for in a pausable room, keeping the picture of the frame.
void pauseEntry(Game& game, PauseState& p, const InputActions& a);
// Every frame: while paused, freezes every entity but the controller and runs the menu.
void pauseFreeze(Game& game, Entity& controller, PauseState& p, const InputActions& a);
// Ends the pause without a choice (entering a room does): the menu and its backdrop go.
void closePause(Game& game, PauseState& p);
}  // namespace orb
