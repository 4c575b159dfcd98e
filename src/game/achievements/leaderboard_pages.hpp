#pragma once
// The web pages of the leaderboards, opened in the store's overlay browser. Addresses are
// configuration: the community host, the game's application identifier on the store and
// each board's numeric identifier there.
#include <optional>
#include <string>

namespace orb {
struct Game;
// The page of the board of the level with this room index, if that level has a board.
std::optional<std::string> levelLeaderboardPage(double roomIndex);
// The page of the full speedrun board "speedrunMode".
std::string speedrunLeaderboardPage();
// Opens a page in the overlay browser where the store service runs.
void openLeaderboardPage(Game& game, const std::string& url);
}  // namespace orb
