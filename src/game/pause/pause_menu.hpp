#pragma once
namespace orb {
struct Game;
struct Entity;
// The pause menus, run by the controller in every paused frame: with SAVE for the modes
// that can be saved, without it for speedrun and single levels.
void pauseSaveable(Game& game, Entity& camera);
void pauseNoSave(Game& game, Entity& camera);
// Ends the pause without a choice (entering a room does): the menu and its backdrop go.
void closePause(Game& game, Entity& camera);
}  // namespace orb
