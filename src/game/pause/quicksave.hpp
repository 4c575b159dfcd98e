#pragma once
#include <optional>
#include <string>

#include "game/core/game_modes.hpp"

namespace orb {
struct Game;
struct GameGlobals;

// What the one save slot holds.
struct SavedRun {
    GameMode gameMode = GameMode::arcade;
    double level = 0, deaths = 0, timer = 0, time = 0, token = 0;
    std::string timeDisp;
    double slowtime = 0;
};

// Stores the mode, the level being played and the run counters in the one save slot. False
// when the save did not reach the disk; the previous save, if any, is then still there.
[[nodiscard]] bool quicksave(Game& game);
// Reads the save slot. Empty when there is no file, and also when any of the eight keys is
// missing or damaged (not Base64, not a whole number, a mode that cannot be saved, a room
// that is no playable level): a broken save never starts a run.
std::optional<SavedRun> readQuicksave(Game& game);
// Puts the figures the load screen shows into the globals: the mode, the level (levelGo),
// deaths, timer, run clock and its text.
void showSavedRun(GameGlobals& g, const SavedRun& run);
// Takes up the saved run: fills the mode and the counters and goes to the saved level.
// Does nothing without a readable save; the save stays and can be loaded again.
void load(Game& game);
}  // namespace orb
