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
std::optional<double> count(const std::string& text) {
    if (text.empty()) return std::nullopt;
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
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

// The keys of the save, in the order they are written; the writer and the reader both go
// through this table, so a key is added or renamed in one place.
enum class SaveValue { mode, count, timeText };
struct SaveKey {
    const char* key;
    SaveValue value;
    double SavedRun::*figure = nullptr;  // where a count goes
};
constexpr SaveKey kSaveKeys[] = {
    {"gameMode", SaveValue::mode},
    {"level", SaveValue::count, &SavedRun::level},
    {"deaths", SaveValue::count, &SavedRun::deaths},
    {"timer", SaveValue::count, &SavedRun::timer},
    {"time", SaveValue::count, &SavedRun::time},
    {"token", SaveValue::count, &SavedRun::token},
    {"timeDisp", SaveValue::timeText},
    {"slowtime", SaveValue::count, &SavedRun::slowtime},
};

std::string textOf(const SavedRun& run, const SaveKey& k) {
    switch (k.value) {
        case SaveValue::mode: return std::string(modeName(run.gameMode));
        case SaveValue::timeText: return run.timeDisp;
        case SaveValue::count: break;
    }
    return whole(run.*k.figure);
}

// Reads one key into `run`; false when it is missing or damaged.
bool readKey(const SaveFolder& f, const SaveKey& k, SavedRun& run) {
    const auto text = decoded(f, k.key);
    if (!text) return false;
    switch (k.value) {
        case SaveValue::mode: {
            const auto mode = saveableMode(*text);
            if (mode) run.gameMode = *mode;
            return mode.has_value();
        }
        case SaveValue::timeText:
            run.timeDisp = *text;
            return printable(*text);
        case SaveValue::count: break;
    }
    const auto n = count(*text);
    if (n) run.*k.figure = *n;
    return n.has_value();
}

std::optional<SavedRun> readOpenSave(const SaveFolder& f) {
    SavedRun r;
    for (const SaveKey& k : kSaveKeys)
        if (!readKey(f, k, r)) return std::nullopt;
    // A save names a level the ship flies in; any other number (up to the largest count)
    // names no room of this game.
    if (!isPausableRoom(clampToInt(r.level))) return std::nullopt;
    return r;
}

SavedRun runOf(const Game& game) {
    const GameGlobals& g = game.g;
    SavedRun r;
    r.gameMode = g.gameMode;
    r.level = game.room();
    r.deaths = g.deaths;
    r.timer = g.timer;
    r.time = g.timeCounter;
    r.token = g.secretCollectibles;
    r.timeDisp = g.timeDisp;
    r.slowtime = g.slowTimer;
    return r;
}
}  // namespace

bool quicksave(Game& game) {
    SaveFolder& f = game.files();
    // The new save replaces the old one whole; written fresh and swapped in at close, so a
    // crash while saving leaves the previous save rather than none.
    f.openFresh(kQuicksaveFile);
    const SavedRun run = runOf(game);
    for (const SaveKey& k : kSaveKeys) f.writeText(kSection, k.key, base64Encode(textOf(run, k)));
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
    if (!run) return;
    GameGlobals& g = game.g;
    showSavedRun(g, *run);
    g.secretCollectibles = run->token;
    g.slowTimer = run->slowtime;
    game.rt.gotoRoom(clampToInt(g.levelGo));
}

}  // namespace orb
