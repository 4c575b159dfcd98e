#pragma once
// The hidden run behind the personal-best ghost: a second game in this process that replays
// the level's stored best, started as the replay file says (`--room ROOM --seed SEED` with the
// modes and `set` values) on services of its own, with the start-up and the frame step every
// game has (startGame and playFrame). It plays no more frames than the file holds.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/ghost_run.hpp"
#include "game/speedrun/replay_file.hpp"
#include "platform/input_script.hpp"

namespace orb {

// How a stored run starts again.
struct StoredRunStart {
    std::string room;
    std::uint64_t seed = 1;
    std::vector<std::pair<std::string, std::string>> sets;  // the modes and the replay's `set` values
    InputScript events;
    std::vector<ReplayCheckpoint> checkpoints;  // the state hash the stored run had after these frames
    long long frames = kReplayMaxFrames;        // its last frame: the run is over after it
};

// The hidden run of `start`, on the live game's images and room layouts. Null when the room
// or a value is not one the game knows.
std::unique_ptr<GhostRun> startStoredRun(Game& live, StoredRunStart start);
// The maker the live game holds: the personal-best replay of the live game's room
// (personalBestReplayPath in its saved-data folder), when it is a timed single-level attempt
// of that room.
std::unique_ptr<GhostRun> startBestGhost(Game& live);

}  // namespace orb
