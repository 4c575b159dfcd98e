#pragma once
namespace orb {
struct Game;
// `controlsSetup`: the page where the player binds each action's two keys and pad button.
void registerControlsSetup(Game& game);
}  // namespace orb
