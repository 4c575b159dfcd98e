#pragma once
// The Assist page (game speed, infinite lives, hold or toggle thrust) and the Comfort page
// (reduced flashing, the input display). Each change takes effect at once and is stored in
// config.cfg at once.
namespace orb {
struct Game;
void registerAssistPages(Game& game);
}  // namespace orb
