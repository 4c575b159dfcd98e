#pragma once
#include <string>
namespace orb {
struct Game;
// The state of the game as one JSON object (headless dumps and traces).
std::string stateDump(Game& game);
}  // namespace orb
