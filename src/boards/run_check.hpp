#pragma once
// Re-playing an uploaded run in a child process of its own: the game's code plays the
// replay exactly as `--verify` does, but under limits on CPU time, memory and wall-clock
// time, so no upload can stall or starve the server, and a crash in the re-play takes only
// the child with it.
#include <string>

namespace orb::boards {

struct CheckLimits {
    long long cpuSeconds = 60;
    long long memoryBytes = 1LL << 30;
    long long wallMilliseconds = 90'000;
};

struct CheckResult {
    int status = 2;    // 0 verified, 1 not verified, 2 not re-played (see error)
    std::string line;  // the re-play's one-line account
    std::string error;
    double time = 0;
    double deaths = 0;
};

// Runs `self --check-run` with the replay's text on its stdin, under `limits`.
CheckResult checkInChild(const std::string& self, const std::string& replayText, const CheckLimits& limits);

// The child's side (`--check-run`): reads a replay from stdin, re-plays it, writes the result
// to stdout for checkInChild. Returns the exit status.
int runCheckChild();

}  // namespace orb::boards
