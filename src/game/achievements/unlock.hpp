#pragma once
#include <string>
namespace orb {
struct Game;
// The one way to unlock achievement n (1 .. 14), with the toast text of the calling site.
void unlockAchievement(Game& game, int n, const std::string& text);
}  // namespace orb
