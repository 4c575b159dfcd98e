#pragma once
namespace orb {
struct Game;
struct Entity;
// The pause menus, run by the controller in every paused frame: with SAVE for the modes
// that can be saved, without it for speedrun and single levels.
void pauseSaveable(Game& game, Entity& camera);
void pauseNoSave(Game& game, Entity& camera);
}  // namespace orb
