#pragma once
// --verify: a replay file re-played headless from its start, its state hashes checked.
#include <string>

#include "game/app/command_line.hpp"

namespace orb {

struct ReplayFile;
class StopSignals;

// What a re-play of a replay showed.
struct VerifyReport {
    int status = 2;        // 0 verified, 1 not verified, 2 could not be re-played at all
    std::string line;      // the one-line account --verify prints ("" when status is 2)
    std::string error;     // why it could not be re-played (status 2)
    double time = 0;       // the run clock the re-play reached, frames
    double deaths = 0;     // the deaths the re-play reached
    bool stopped = false;  // a stop signal came before the last frame
};

// Re-plays `replay` from its start in a scratch folder of its own (gone again on return) and
// checks its hashes and header claims. Used by --verify and by anything else that must accept
// a run only once the game's own code has played it the same way.
VerifyReport verifyReplay(const ReplayFile& replay, const StopSignals& stop);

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
