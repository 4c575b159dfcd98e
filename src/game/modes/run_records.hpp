#pragma once
// Per-level records in runs.runs, one section per level named by its room name: the best
// time ("runTime", frames) of a timed single-level attempt and the fewest deaths
// ("runDeaths") of a timed or yolo attempt. A stored value only ever gets lower.
#include <array>

#include "game/core/rooms.hpp"
#include "game/core/settings_files.hpp"

namespace orb {

struct Game;

// Record `timeCounter` / `deaths` for the level whose room index is in `lastLevelPlayed`, if
// strictly lower than the stored value; the saved data is committed in any case. True when a
// new record was stored, or, for a time, will be after this frame.
// A best time comes with its proof, the attempt's replay (best_ROOM.replay): while the attempt
// is being logged, the two are written together after the frame, the replay first
// (keepAttempt). A time without a proof (an attempt past the log's bounds) is written at once,
// after the old proof, which would no longer prove it, is removed.
bool saveRunTime(Game& game);
bool saveRunDeaths(Game& game);
// Whether `timeCounter` beats the best full speedrun, whose time is the header of its kept
// replay (kSpeedrunReplayName) rather than a section of runs.runs: true when it is strictly
// lower, or when no readable speedrun replay is kept; the attempt is then kept as that replay.
bool saveSpeedrunTime(Game& game);

// At launch: a best replay that is faster than its record (the game stopped between writing
// the one and the other) is the record, and the record is taken from it.
void settleBestTimes(Game& game);

// The levels the level select offers, in its order (the room table's rows with a label):
// level1 .. level11, then secretLevel1 .. secretLevel5.
constexpr int kRecordLevels = kSelectLevels;
struct LevelRecord {
    double runTime = kNoRecord, runDeaths = kNoRecord;
};
// The records of all of them, in one read of runs.runs (no commit follows).
std::array<LevelRecord, kRecordLevels> readLevelRecords(Game& game);
// Room index of the n-th of those levels (0 .. kRecordLevels - 1).
int recordLevelRoom(int n);

}  // namespace orb
