/*
 * Writes and reads the one save slot, where each value is kept as Base64 text under its own key.
 * Saving takes all eight values from the globals. Reading checks every one and yields nothing if a
 * single check fails, so callers get a complete run or none. showSavedRun copies the six values
 * the load screen needs, and load adds the last two before changing room.
 */
#include "game/pause/quicksave.hpp"

#include <charconv>
#include <cmath>

#include "base/math.hpp"
#include "game/core/game.hpp"
#include "game/core/settings_files.hpp"
#include "game/core/rooms.hpp"
#include "platform/base64.hpp"

namespace orb {

namespace {
constexpr const char* kSection = "save_dnt";
// This lies below 2^53, so every count accepted is held exactly by a double.
constexpr double kLargestCount = 1e15;        // frames or deaths: far beyond any real run
constexpr std::size_t kLongestTimeText = 32;  // characters

std::string whole(double v) { return std::to_string(clampToInt<long long>(std::round(v))); }

std::optional<std::string> decoded(const SaveFolder& f, const char* key) {
    const std::string stored = f.readText(kSection, key, "");
    // A missing key reads as empty text, so a key stored empty counts as missing too.
    if (stored.empty()) return std::nullopt;
    return base64Decode(stored);
}

// A whole decimal number of at most kLargestCount, not below zero.
std::optional<double> count(const SaveFolder& f, const char* key) {
    auto text = decoded(f, key);
    if (!text || text->empty()) return std::nullopt;
    long long v = 0;
    const char* end = text->data() + text->size();
    // from_chars skips no spaces and stops at the first character that is not a digit, so the
    // whole text must be used up: "12" passes, while "12x", " 12" and "3.5" fail.
    auto [p, ec] = std::from_chars(text->data(), end, v);
    if (ec != std::errc() || p != end || v < 0 || double(v) > kLargestCount) return std::nullopt;
    return double(v);
}

// Only the modes whose pause offers SAVE can have been saved.
std::optional<GameMode> saveableMode(const std::string& name) {
    auto m = gameModeNamed(name);
    if (!m || !modeRules(*m, SoloMode::practice).pauseHasSave) return std::nullopt;
    return m;
}

// Accepts plain ASCII from space to tilde, up to 32 characters. Empty text passes.
bool printable(const std::string& s) {
    for (char c : s)
        if (c < ' ' || c > '~') return false;
    return s.size() <= kLongestTimeText;
}

// The caller must have the save file open, and closes it afterwards.
std::optional<SavedRun> readOpenSave(const SaveFolder& f) {
    SavedRun r;
    auto mode = decoded(f, "gameMode");
    auto timeDisp = decoded(f, "timeDisp");
    auto level = count(f, "level"), deaths = count(f, "deaths"), timer = count(f, "timer"), time = count(f, "time"),
         token = count(f, "token"), slow = count(f, "slowtime");
    // All eight are tested before any is dereferenced below.
    if (!mode || !timeDisp || !level || !deaths || !timer || !time || !token || !slow) return std::nullopt;
    auto saved = saveableMode(*mode);
    if (!saved || !isPausableRoom(int(*level)) || !printable(*timeDisp)) return std::nullopt;
    r.gameMode = *saved;
    r.level = *level, r.deaths = *deaths, r.timer = *timer, r.time = *time, r.token = *token;
    r.timeDisp = *timeDisp;
    r.slowtime = *slow;
    return r;
}
}  // namespace

bool quicksave(Game& game) {
    SaveFolder& f = game.files();
    GameGlobals& g = game.g;
    // The new save replaces the old one whole; written fresh and swapped in at close, so a
    // crash while saving leaves the previous save rather than none.
    f.openFresh(kQuicksaveFile);
    // The key names must match those in readOpenSave, and some differ from the globals: "time" is
    // timeCounter and "token" is secretCollectibles.
    const std::pair<const char*, std::string> keys[] = {
        {"gameMode", std::string(modeName(g.gameMode))}, {"level", whole(game.room())}, {"deaths", whole(g.deaths)},
        {"timer", whole(g.timer)},       {"time", whole(g.timeCounter)},    {"token", whole(g.secretCollectibles)},
        {"timeDisp", g.timeDisp},        {"slowtime", whole(g.slowTimer)},
    };
    for (const auto& [key, text] : keys) f.writeText(kSection, key, base64Encode(text));
    // Only a save that was written in full is committed.
    if (!f.close()) return false;
    game.console().commitSaveData();
    return true;
}

std::optional<SavedRun> readQuicksave(Game& game) {
    SaveFolder& f = game.files();
    if (!f.exists(kQuicksaveFile)) return std::nullopt;
    f.open(kQuicksaveFile);
    auto run = readOpenSave(f);
    static_cast<void>(f.close());  // only read
    return run;
}

void showSavedRun(GameGlobals& g, const SavedRun& run) {
    g.gameMode = run.gameMode;
    g.levelGo = run.level;
    g.deaths = run.deaths;
    g.timer = run.timer;
    g.timeCounter = run.time;
    g.timeDisp = run.timeDisp;
}

void load(Game& game) {
    auto run = readQuicksave(game);
    // Leaving here keeps the globals untouched when there is nothing to load.
    if (!run) return;
    GameGlobals& g = game.g;
    showSavedRun(g, *run);
    g.secretCollectibles = run->token;
    g.slowTimer = run->slowtime;
    // The counters are set before the room change, and levelGo was filled by showSavedRun just
    // above.
    game.rt.gotoRoom(int(g.levelGo));
}

}  // namespace orb
