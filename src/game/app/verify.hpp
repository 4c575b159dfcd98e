#pragma once
// --verify: a replay file re-played headless from its start, its state hashes checked.
#include <string>

#include "game/app/command_line.hpp"

namespace orb {

struct ReplayFile;

// The options of a headless run that plays the replay from its start in the saved-data
// folder `saveDir` (the replay's events are given to the session as its script).
Options replayRunOptions(const ReplayFile& replay, const std::string& saveDir);

// Prints one line (room, mode, frames, time, deaths, whether it verified) and returns 0 when
// it verifies: every hash matched, the run reached its end (a won level, a finished run) on
// the header's last frame, with the header's time and deaths. 1 when it does not, the line
// naming what differs; 2 for a file that is no readable replay (nothing is printed on stdout
// then, and nothing is written anywhere). A stop signal during the re-play removes its
// scratch folder and then ends the process by that signal.
int runVerify(const std::string& path);

}  // namespace orb
