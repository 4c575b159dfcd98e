#pragma once
// Per-level records in runs.runs, one section per level named by its room name: the best
// time ("runTime", frames) of a timed single-level attempt and the fewest deaths
// ("runDeaths") of a timed or yolo attempt. A stored value only ever gets lower.
#include <array>

#include "game/core/rooms.hpp"

namespace orb {

struct Game;

// A missing key reads as this; it stands for "no record" and is never written.
constexpr double kNoRecord = 999999999;

// Record `timeCounter` / `deaths` for the level whose room index is in `lastLevelPlayed`, if
// strictly lower than the stored value; the saved data is committed in any case. True when a
// new record was stored.
bool saveRunTime(Game& game);
bool saveRunDeaths(Game& game);
// Whether `timeCounter` beats the best full speedrun, whose time is the header of its kept
// replay (kSpeedrunReplayName) rather than a section of runs.runs: true when it is strictly
// lower, or when no readable speedrun replay is kept. The caller then keeps the attempt.
bool saveSpeedrunTime(Game& game);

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
