#pragma once
// Store leaderboards: one board per level the level select offers, named by the level's
// room index, and "speedrunMode" for full speedruns. Scores are run times in frames; the
// game only uploads them and opens the boards' pages, it never shows scores itself.
#include <string>

namespace orb {

struct Game;

constexpr const char* kSpeedrunBoard = "speedrunMode";

// The board of a level room: its room index as decimal text.
std::string levelBoardName(int room);
// Makes sure the board exists (ascending, numeric) and uploads `timeCounter` to it, both
// in the same frame; the answers are never awaited.
void uploadTime(Game& game, const std::string& board);
// A won timed single level: its time goes to the board of `lastLevelPlayed`, also when it
// is slower than the stored best.
void uploadLevelTime(Game& game);
// A finished full speedrun: only the Steam build with the store running uploads.
void uploadSpeedrunTime(Game& game);

// Opens the page of the board of `lastLevelPlayed` in the store overlay (the page table is
// in game/achievements/leaderboard_pages.cpp); does nothing for rooms without a page.
void leaderboardOpen(Game& game);

}  // namespace orb
