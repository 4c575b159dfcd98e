#include "game/modes/run_records.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/fatal.hpp"
#include "game/core/game.hpp"
#include "game/core/rooms.hpp"
#include "game/core/settings_files.hpp"
#include "game/speedrun/attempt.hpp"
#include "game/speedrun/replay_file.hpp"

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
    if (!keepsResults(game)) return false;  // a modified or assisted result is shown, never kept
    SaveFolder& f = game.files();
    f.open(kProgressFile);
    const bool lower = !section.empty() && value < f.read(section, key, kNoRecord);
    if (lower) f.write(section, key, value);
    // A record that cannot be written is kept by nobody; the run itself goes on.
    const bool written = f.close();
    if (written) game.console().commitSaveData();
    return lower && written;
}

double storedRecord(Game& game, const std::string& section, const char* key) {
    SaveFolder& f = game.files();
    f.open(kProgressFile);
    const double v = f.read(section, key, kNoRecord);
    static_cast<void>(f.close());  // only read
    return v;
}

// A time without a proof to keep: the old proof goes first, then the time is written.
bool saveUnprovenTime(Game& game, const std::string& section, const std::string& proof) {
    SaveFolder& f = game.files();
    f.open(kProgressFile);
    const bool lower = game.g.timeCounter < f.read(section, kRunTimeKey, kNoRecord);
    if (lower && f.remove(proof)) f.write(section, kRunTimeKey, game.g.timeCounter);
    const bool written = f.close();
    if (written) game.console().commitSaveData();
    return lower && written;
}

bool saveBestTime(Game& game, const std::string& section, const std::string& proof) {
    if (!keepsResults(game) || section.empty()) return false;
    if (!(game.g.timeCounter < storedRecord(game, section, kRunTimeKey))) {
        game.console().commitSaveData();  // as after every record's close
        return false;
    }
    return keepAttempt(game, proof, section) || saveUnprovenTime(game, section, proof);
}

// The record a best replay in the folder proves: its time, when it is a run of the kind the
// section records and the replay can be read.
std::optional<double> provenTime(Game& game, const std::string& section, const std::string& proof) {
    const std::string path = game.files().dir().empty() ? proof : game.files().dir() + "/" + proof;
    if (!game.files().exists(proof)) return std::nullopt;
    std::string error;
    const std::optional<ReplayFile> r = readReplayFile(path, error);
    if (!r) return std::nullopt;
    const bool itsKind = r->room == section && r->mode == GameMode::solo && r->solo == SoloMode::solospeedrun;
    if (!itsKind || !(r->time >= 0 && r->time == std::floor(r->time))) return std::nullopt;
    return r->time;
}

}  // namespace

bool saveRunTime(Game& game) {
    const std::string section = lastLevelSection(game);
    return saveBestTime(game, section, section.empty() ? std::string() : personalBestReplayName(section));
}

bool saveRunDeaths(Game& game) { return saveRecord(game, lastLevelSection(game), kRunDeathsKey, game.g.deaths); }

bool saveSpeedrunTime(Game& game) {
    if (!keepsResults(game)) return false;  // a modified or assisted result is shown, never kept
    const std::string& dir = game.files().dir();
    bool beats = true;  // a folder in memory keeps no replay to beat
    if (!dir.empty()) {
        std::string error;
        const std::optional<ReplayFile> best = readReplayFile(dir + "/" + kSpeedrunReplayName, error);
        // No kept file, or one that is no speedrun replay: no time to beat; the new proof replaces it.
        beats = !best || best->mode != GameMode::speedrun || game.g.timeCounter < best->time;
    }
    // The replay is the record itself: it is written alone after the frame.
    if (beats) static_cast<void>(keepAttempt(game, kSpeedrunReplayName, {}));
    return beats;
}

void settleBestTimes(Game& game) {
    if (!game.ownLayouts) return;
    for (int n = 0; n < kRecordLevels; ++n) {
        const std::string& section = game.rt.roomName(recordLevelRoom(n));
        const std::optional<double> t = provenTime(game, section, personalBestReplayName(section));
        if (!t) continue;
        SaveFolder& f = game.files();
        f.open(kProgressFile);
        const bool lower = *t < f.read(section, kRunTimeKey, kNoRecord);
        if (lower) f.write(section, kRunTimeKey, *t);
        if (f.close() && lower) game.console().commitSaveData();
    }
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
        out[std::size_t(n)] = {f.read(section, kRunTimeKey, kNoRecord), f.read(section, kRunDeathsKey, kNoRecord)};
    }
    static_cast<void>(f.close());  // only read
    return out;
}

}  // namespace orb
