#pragma once
namespace orb {
struct Game;
// `settingsMenu`: the options' "More Settings" page, the way to the pages that fit the game
// to a player's hands and eyes.
void registerSettingsMenu(Game& game);
}  // namespace orb
