#pragma once
// What the server answers with: the boards as JSON and as one HTML page that reads without
// scripts, every text in it escaped.
#include <string>
#include <utility>
#include <vector>

#include "boards/board_store.hpp"

namespace orb::boards {

// The boards there can be: every level room in the game's room order, then "speedrun".
std::vector<std::string> knownBoards();
bool isKnownBoard(const std::string& board);

std::string htmlEscaped(const std::string& text);
// {"board":..,"entries":[{"rank":1,"name":..,"time":frames,"timeText":"00:10.30","deaths":0,"date":"2027-01-05","id":7},..]}
std::string boardJson(const std::string& board, const std::vector<BoardEntry>& entries);
// The page at /: one table a board.
std::string boardsPage(const std::vector<std::pair<std::string, std::vector<BoardEntry>>>& boards);
std::string dateText(long long secondsSince1970);

}  // namespace orb::boards
