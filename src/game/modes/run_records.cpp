#include "game/modes/run_records.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "base/fatal.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/core/settings_files.hpp"
#include "game/modes/replay_file.hpp"

namespace orb {

namespace {

// The section of the level whose room index is in `lastLevelPlayed`; empty when the field
// holds no room index (a record is then not kept anywhere).
std::string lastLevelSection(const Game& game) {
    const double r = game.g.lastLevelPlayed;
    if (!(r >= 0 && r < game.rt.roomCount()) || r != std::floor(r)) return {};
    return game.rt.roomName(int(r));
}

bool saveRecord(Game& game, const std::string& section, const char* key, double value) {
    if (!game.ownLayouts) return false;  // a modified level's result is shown, never kept
    SaveFolder& f = game.files();
    f.open(kProgressFile);
    const bool lower = !section.empty() && value < f.read(section, key, kNoRecord);
    if (lower) f.write(section, key, value);
    // A record that cannot be written is kept by nobody; the run itself goes on.
    const bool written = f.close();
    if (written) game.console().commitSaveData();
    return lower && written;
}

}  // namespace

bool saveRunTime(Game& game) { return saveRecord(game, lastLevelSection(game), "runTime", game.g.timeCounter); }

bool saveRunDeaths(Game& game) { return saveRecord(game, lastLevelSection(game), "runDeaths", game.g.deaths); }

bool saveSpeedrunTime(Game& game) {
    if (!game.ownLayouts) return false;  // a modified level's result is shown, never kept
    const std::string& dir = game.files().dir();
    if (dir.empty()) return true;  // a folder in memory keeps no replay
    std::string error;
    const std::optional<ReplayFile> best = readReplayFile(dir + "/" + kSpeedrunReplayName, error);
    // No kept file, or one that is no speedrun replay: no time to beat; the new proof replaces it.
    if (!best || best->mode != GameMode::speedrun) return true;
    return game.g.timeCounter < best->time;
}

int recordLevelRoom(int n) {
    if (n < 0 || n >= kRecordLevels) internalError("the level select has no level " + std::to_string(n));
    return kSelectRooms[std::size_t(n)];
}

std::array<LevelRecord, kRecordLevels> readLevelRecords(Game& game) {
    std::array<LevelRecord, kRecordLevels> out;
    SaveFolder& f = game.files();
    f.open(kProgressFile);
    for (int n = 0; n < kRecordLevels; ++n) {
        const std::string& section = game.rt.roomName(recordLevelRoom(n));
        out[std::size_t(n)] = {f.read(section, "runTime", kNoRecord), f.read(section, "runDeaths", kNoRecord)};
    }
    static_cast<void>(f.close());  // only read
    return out;
}

}  // namespace orb
