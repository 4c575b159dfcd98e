#pragma once
namespace orb {
struct Game;
// `credits`: the credits block, scrolled up by thrust with a flight-like motion.
void registerCredits(Game& game);
}  // namespace orb
