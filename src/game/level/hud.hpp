#pragma once
#include <string>
#include <vector>
namespace orb {
struct Game;
// The lines of the level HUD for the present mode and run (what `drawScore` draws).
std::vector<std::string> hudLines(Game& game);
void registerDrawScore(Game& game);
}  // namespace orb
