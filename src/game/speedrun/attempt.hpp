#pragma once
// Keeping the proof of a timed attempt. Every timed single-level attempt and every full
// speedrun is logged from its first frame (the frame after the one that entered its first
// level with the run counters clear); the level end asks for it to be kept when it sets a
// new best, and it is then written as a replay file beside the records, replacing the old one,
// together with the record it proves.
#include <string>

namespace orb {

struct Game;
class InputState;

// Before each frame, with the device state the frame reads and the program's frame number.
void attemptFrameStart(Game& game, const InputState& input, long long frame);
// After each frame: checkpoint hashes, and the replay file of a best that was just set.
void attemptFrameEnd(Game& game, long long frame);
// The level end of a new best time: keep this attempt as `fileName` in the saved-data folder,
// with its time as "runTime" of `recordSection` in runs.runs. Both are written after the frame,
// the replay first and the record only once the replay is on disk, while runs.runs is held; the
// time is written only if it is still lower than the stored one then. With no section the
// replay is the record itself (a full speedrun's) and is written alone. False when this attempt
// is not being logged (nothing is asked for).
bool keepAttempt(Game& game, const std::string& fileName, const std::string& recordSection);

}  // namespace orb
