#pragma once
// The log of the attempt being played: its input from its first frame, the gameplay state
// hash at checkpoints, and what it started from, so that a run that sets a new best can be
// written as a replay file at its end (game/speedrun/attempt.hpp fills and writes it).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/game_modes.hpp"
#include "platform/input_script.hpp"

namespace orb {

struct AttemptLog {
    bool enabled = true;   // a run that re-plays a replay keeps no log of its own
    std::uint64_t seed = 1;  // the seed the game started with
    bool active = false;   // an attempt is being logged
    long long offset = 0;  // the program's frame minus the replay's frame
    std::string room;
    GameMode mode = GameMode::solo;
    SoloMode solo = SoloMode::solospeedrun;
    std::vector<std::pair<std::string, std::string>> sets;  // play globals at the start
    InputRecorder events;
    std::vector<std::pair<long long, std::uint64_t>> hashes;  // replay frame, state hash
    // Set by the level end when the attempt is a new best: the file it is kept in, written
    // once the frame is over (the end hash is the state after it), and the section of
    // runs.runs whose "runTime" it proves, written just after it.
    std::string keepAs;
    std::string recordSection;
    double time = 0, deaths = 0;  // the run clock and deaths when it was won
};

}  // namespace orb
