#pragma once
// Replay files: the proof of a run. A small header says which game made the run and how to
// start it again, and carries the gameplay state hash at checkpoints and at the end; the input
// events follow in the input script format, counted in the replayed game's own frames.
//
//   orbivane replay 1                  format version
//   build 0.1.0                        the version of the game that recorded it
//   room level3                        the room the run starts in
//   mode solo solospeedrun             gameMode and soloMode by their rule names
//   seed 12345                         seed of the random generator
//   frames 1834                        frames the run lasts, the end frame included
//   time 1790                          the run clock at the end (frames), as the game showed it
//   deaths 1                           deaths at the end
//   set shipSprite=2                   a global value at the start of the run (repeatable)
//   hash 300 0123456789abcdef          the state hash after a frame: every kReplayCheckpointFrames
//   hash 1834 fedcba9876543210         ... and the last one after the end frame
//   events
//   2 down Space                       input script lines from here on
//
// The replayed game starts like `--room ROOM --seed SEED --set gameMode=.. --set soloMode=..`
// with the `set` values, in a saved-data folder of its own: frame 1 is the start-up room,
// which hands over to ROOM at its end, so frame 2 (kReplayFirstRoomFrame) is the run's first
// frame in its room.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/game_modes.hpp"
#include "platform/input_script.hpp"

namespace orb {

constexpr int kReplayFormatVersion = 1;
constexpr long long kReplayCheckpointFrames = 300;  // 5 s at 60 frames per second
constexpr long long kReplayFirstRoomFrame = 2;
// No run is kept beyond this (two hours): bounds the memory a running attempt's log holds.
constexpr long long kReplayMaxFrames = 2LL * 60 * 60 * 60;
// A running attempt stops logging once its input has grown past this (hours of mashing keys).
constexpr std::size_t kMaxReplayEventBytes = std::size_t{8} << 20;
// The largest replay file the game reads: the attempt log's input bound, one frame's input
// beyond it, and the header (a checkpoint every 5 s of two hours is under 40 KB). A larger
// file is no replay this game wrote and is refused unread.
constexpr std::size_t kMaxReplayBytes = kMaxReplayEventBytes + (std::size_t{1} << 20);

struct ReplayCheckpoint {
    long long frame = 0;
    std::uint64_t hash = 0;
};

struct ReplayFile {
    int version = kReplayFormatVersion;
    std::string build;
    std::string room;
    GameMode mode = GameMode::solo;
    SoloMode solo = SoloMode::solospeedrun;
    std::uint64_t seed = 1;
    long long frames = 0;
    double time = 0;    // run clock at the end, frames
    double deaths = 0;  // at the end
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<ReplayCheckpoint> hashes;  // ascending frames; the last one is at `frames`
    std::string events;  // the input script text, one event a line
    InputScript script;  // the events parsed
};

// Parses a replay file's text; on failure returns nullopt and sets error to "NAME:LINE: problem".
// A byte-order mark before the first line (editors add one) is not part of the text.
std::optional<ReplayFile> parseReplayFile(const std::string& text, const std::string& name, std::string& error);
// Reads and parses the file at `path`; a file that is missing, cannot be read or is larger
// than kMaxReplayBytes is an error too.
std::optional<ReplayFile> readReplayFile(const std::string& path, std::string& error);
// The file's text; parseReplayFile gives back an equal record.
std::string replayFileText(const ReplayFile& replay);

// The personal-best replay of a timed single-level attempt, beside the records in the
// saved-data folder: "best_ROOM.replay" (ROOM a level's room name, e.g. "best_level3.replay").
std::string personalBestReplayName(const std::string& roomName);
// The best full speedrun's replay.
constexpr const char* kSpeedrunReplayName = "best_speedrun.replay";
// The full path of personalBestReplayName(roomName) in the folder `saveDir`.
std::string personalBestReplayPath(const std::string& saveDir, const std::string& roomName);

}  // namespace orb
