#pragma once
#include <string>

#include "game/modes/run_records.hpp"

namespace orb {
struct Game;
// The info line of a level cell: its label at the left, then either the best time (middle)
// and the fewest deaths (right), or "No speedrun Recorded" in the middle. Empty for a closed
// cell. `level` counts 0 .. 15 in the grid's order; `timeDisp` is the best time's text.
struct LevelInfo {
    std::string label, middle, right;
};
LevelInfo levelInfo(int level, const LevelRecord& record, const std::string& timeDisp, bool open);
// Where the picture of level cell `level` (0 .. 15) stands on the screen this frame: smaller
// and between the touch key blocks while the key overlay shows.
struct LevelCell {
    double left, top, right, bottom;
};
LevelCell levelCell(Game& game, int level);
// A deathless record earns the medal, open cell or not.
inline bool hasMedal(const LevelRecord& record) { return record.runDeaths == 0; }
// `levelSelect`: single-level attempts from a grid of sixteen previews, with the sub-mode
// column, medals for deathless records and the selected level's best time and deaths.
void registerLevelSelect(Game& game);
}  // namespace orb
