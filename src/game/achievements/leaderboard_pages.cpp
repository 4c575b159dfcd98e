#include "game/achievements/leaderboard_pages.hpp"

#include "game/core/game.hpp"

namespace orb {

namespace {

// Configuration values, set to the store's own when the boards are published there.
constexpr const char* kCommunityHost = "https://steamcommunity.com";
constexpr const char* kApplicationId = "0";

struct Page {
    int room;      // room index of the level
    int boardId;   // the store's numeric identifier of its board
};
// One entry for each level the level select offers: level1 .. level11 and secretLevel1 .. 5.
constexpr Page kLevelPages[] = {
    {2, 1},   {3, 2},   {4, 3},   {5, 4},   {6, 5},   {7, 6},   {8, 7},   {9, 8},
    {10, 9},  {11, 10}, {12, 11}, {14, 12}, {15, 13}, {16, 14}, {17, 15}, {18, 16},
};
constexpr int kSpeedrunBoardId = 17;

std::string pageOf(int boardId) {
    return std::string(kCommunityHost) + "/stats/" + kApplicationId + "/leaderboards/" + std::to_string(boardId);
}

}  // namespace

std::optional<std::string> levelLeaderboardPage(double roomIndex) {
    for (const Page& p : kLevelPages)
        if (double(p.room) == roomIndex) return pageOf(p.boardId);
    return std::nullopt;
}

std::string speedrunLeaderboardPage() { return pageOf(kSpeedrunBoardId); }

void openLeaderboardPage(Game& game, const std::string& url) {
    if (game.store().isRunning()) game.store().openOverlay(url);
}

}  // namespace orb
