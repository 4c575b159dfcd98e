#pragma once
// Pad rumble: a short, strong shake when the ship is destroyed, for players who turned it on.
namespace orb {

struct Game;

// Asks every connected pad for the death rumble, when `padRumble` is on in config.cfg.
void deathRumble(Game& game);

}  // namespace orb
