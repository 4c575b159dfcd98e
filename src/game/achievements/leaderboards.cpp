#include "game/achievements/leaderboards.hpp"

#include <cmath>

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/achievements/leaderboard_pages.hpp"

namespace orb {

namespace {

// Steam's values for the board settings.
constexpr int kSortAscending = 1;  // the lowest time ranks first
constexpr int kDisplayNumeric = 1;

}  // namespace

std::string levelBoardName(int room) { return std::to_string(room); }

void uploadTime(Game& game, const std::string& board) {
    // Times flown in a modified level or with an assist are not the game's.
    if (!keepsResults(game)) return;
    StoreService& store = game.store();
    store.findOrCreateLeaderboard(board, kSortAscending, kDisplayNumeric);
    store.uploadScore(board, std::round(game.g.timeCounter));
}

void uploadLevelTime(Game& game) { uploadTime(game, levelBoardName(clampToInt(game.g.lastLevelPlayed))); }

void uploadSpeedrunTime(Game& game) {
    if (game.g.platform == kSteamBuild && game.store().isRunning()) uploadTime(game, kSpeedrunBoard);
}

void leaderboardOpen(Game& game) {
    if (auto page = levelLeaderboardPage(game.g.lastLevelPlayed)) openLeaderboardPage(game, *page);
}

}  // namespace orb
