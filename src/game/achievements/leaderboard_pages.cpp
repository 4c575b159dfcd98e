#include "game/achievements/leaderboard_pages.hpp"

#include "game/core/game.hpp"
#include "game/core/rooms.hpp"

namespace orb {

namespace {

// Configuration values, set to the store's own when the boards are published there.
constexpr const char* kCommunityHost = "https://steamcommunity.com";
constexpr const char* kApplicationId = "0";

constexpr int kSpeedrunBoardId = 17;

std::string pageOf(int boardId) {
    return std::string(kCommunityHost) + "/stats/" + kApplicationId + "/leaderboards/" + std::to_string(boardId);
}

}  // namespace

std::optional<std::string> levelLeaderboardPage(double roomIndex) {
    // The level's board is the one its room row names.
    for (const RoomRow& row : kRooms)
        if (row.level.board != 0 && double(row.id) == roomIndex) return pageOf(row.level.board);
    return std::nullopt;
}

std::string speedrunLeaderboardPage() { return pageOf(kSpeedrunBoardId); }

void openLeaderboardPage(Game& game, const std::string& url) {
    if (game.store().isRunning()) game.store().openOverlay(url);
}

}  // namespace orb
