#pragma once
// --verify: a replay file re-played headless from its start, its state hashes checked.
#include <string>

#include "game/app/command_line.hpp"

namespace orb {

struct ReplayFile;

// The options of a headless run that plays the replay from its start in the saved-data
// folder `saveDir` (the replay's events are given to the session as its script).
Options replayRunOptions(const ReplayFile& replay, const std::string& saveDir);

// Prints one line (room, mode, frames, time, deaths, whether every hash matched) and returns
// 0 when it verifies, 1 when it does not, 2 for a file that is no readable replay (nothing
// is printed on stdout then, and nothing is written anywhere).
int runVerify(const std::string& path);

}  // namespace orb
