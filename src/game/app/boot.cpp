#include "game/app/boot.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <optional>
#include <string_view>

#include "base/content_digest.hpp"
#include "game/app/best_ghost_run.hpp"
#include "game/app/image_check.hpp"
#include "game/app/registry.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/layers.hpp"
#include "game/core/room_digests.hpp"
#include "game/core/bindings.hpp"
#include "game/core/rooms.hpp"
#include "game/speedrun/attempt.hpp"
#include "platform/atomic_file.hpp"
#include "platform/executable_dir.hpp"
#include "base/real_chars.hpp"

namespace orb {

namespace {

// No field of the game means anything beyond this (a billion frames is over six months of
// play); larger numbers would only overflow the conversions that use them.
constexpr double kMaxSetMagnitude = 1e9;
// Text form of the limit above for the error message; the two change together.
constexpr const char* kMaxSetText = "1e9";

// The checks hold a reference to the game, so they must not outlive it; loadOne uses them for a
// single parse.
RoomFileChecks checksFor(Game& game) {
    RoomFileChecks c;
    c.isRoom = [&game](const std::string& n) { return game.rt.roomIndex(n) >= 0; };
    // A family such as `turretBarrel` has no behaviour of its own: only its members are placed.
    c.isKind = [&game](const std::string& n) {
        // An unknown name gives kNoKind, which is tested before it is used as an index.
        const KindId id = game.kinds.find(n);
        return id != kNoKind && game.kinds[id].placeable;
    };
    c.isImage = [&game](const std::string& n) { return game.images.has(n); };
    c.isLayer = isLayerName;
    c.statements["music"] = checkMusicStatement;
    return c;
}

// The digest of the file each room's layout came from, by room index.
using LoadedDigests = std::vector<std::optional<std::uint64_t>>;

// Loads one room file. A missing file is fine where `mustExist` is false (a room without a
// layout); a file that is there but cannot be read never is.
bool loadOne(Game& game, const std::string& path, bool mustExist, LoadedDigests& loaded, std::string& error) {
    const FileRead file = readFile(path);
    if (file.status == ReadStatus::Missing && !mustExist) return true;
    if (file.status != ReadStatus::Ok) {
        error = "cannot read room file '" + path + "'";
        return false;
    }
    auto layout = parseRoomFile(file.content, path, checksFor(game), error);
    if (!layout) return false;
    int index = game.rt.roomIndex(layout->room);
    game.rt.setLayout(index, std::move(*layout));
    loaded[std::size_t(index)] = contentDigest(file.content);
    return true;
}

class SetVisitor : public GlobalsVisitor {
public:
    SetVisitor(const std::string& name, const std::string& value) : name_(name), value_(value) {}
    void real(const char* name, double& v) override {
        if (name_ != name) return;
        found = true;
        double d;
        auto r = realFromChars(value_.data(), value_.data() + value_.size(), d);
        if (r.ec != std::errc() || r.ptr != value_.data() + value_.size() || !std::isfinite(d)) {
            problem = "--set " + name_ + " needs a number, got '" + value_ + "'";
            return;
        }
        if (std::fabs(d) > kMaxSetMagnitude) {
            problem = "--set " + name_ + "=" + value_ + " is out of range (at most " + kMaxSetText + " either way)";
            return;
        }
        v = d;
    }
    void text(const char* name, std::string& v) override {
        if (name_ != name) return;
        found = true;
        v = value_;
    }
    void mode(const char* name, GameMode& v) override { choose(name, v, gameModeNamed(value_), gameModeNames()); }
    void mode(const char* name, SoloMode& v) override { choose(name, v, soloModeNamed(value_), soloModeNames()); }
    void flags(const char* name, StickFlags&) override {
        if (name_ == name) found = true, problem = "--set cannot set the array " + name_;
    }
    bool found = false;
    std::string problem;

private:
    // Shared by both mode enums; an empty `chosen` means the text names no mode, and the message
    // then lists the valid names.
    template <typename M>
    void choose(const char* name, M& v, std::optional<M> chosen, std::string_view names) {
        if (name_ != name) return;
        found = true;
        if (chosen)
            v = *chosen;
        else
            problem = "--set " + name_ + " takes one of " + std::string(names) + ", got '" + value_ + "'";
    }
    const std::string& name_;
    const std::string& value_;
};

}  // namespace

std::string dataDir() {
    // An empty variable counts as unset and falls through to the installed data, then to the
    // directory fixed at build time.
    if (const char* d = std::getenv("ORBIVANE_DATA"); d && *d) return d;
    // An installed game keeps its data at a fixed place relative to its executable, so the
    // whole install can live under any prefix.
    if (const std::string exe = executableDir(); !exe.empty()) {
        std::error_code ec;
        const auto installed = std::filesystem::path(exe) / ORBIVANE_INSTALLED_DATA;
        // Looking for the `rooms` folder avoids taking an unrelated directory for the data. The
        // error code makes a failed lookup read as false instead of throwing.
        if (std::filesystem::is_directory(installed / "rooms", ec)) return installed.lexically_normal().string();
    }
    return ORBIVANE_DATA_DIR;
}

bool loadRoomLayouts(Game& game, const std::vector<std::string>& overrideFiles, std::string& error) {
    const std::string data = dataDir();
    const std::string dir = data + "/rooms/";
    // A data folder named by hand that holds no levels would start a game of empty rooms.
    const char* named = std::getenv("ORBIVANE_DATA");
    const std::string whose = named && *named ? " (ORBIVANE_DATA)" : "";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return error = "no room files in '" + data + "'" + whose, false;
    LoadedDigests loaded(std::size_t(game.rt.roomCount()));
    bool missing = false;  // a room the ship flies in has no file in the data folder
    for (int r = 0; r < game.rt.roomCount(); ++r) {
        const std::string path = dir + game.rt.roomName(r) + ".room";
        if (!loadOne(game, path, false, loaded, error)) {
            if (!whose.empty()) error += whose;
            return false;
        }
        // Every room the ship flies in has its layout; only the developers' room may lack one.
        const RoomKind kind = roomRow(game, r).kind;
        missing = missing || (fliesIn(kind) && kind != RoomKind::test && !loaded[std::size_t(r)]);
    }
    for (const auto& f : overrideFiles)
        if (!loadOne(game, f, true, loaded, error)) return false;
    // A room missing from the data folder may come from an override file (a room a test adds).
    for (int r = 0; missing && r < game.rt.roomCount(); ++r) {
        const RoomKind kind = roomRow(game, r).kind;
        if (fliesIn(kind) && kind != RoomKind::test && !loaded[std::size_t(r)])
            return error = "room file '" + dir + game.rt.roomName(r) + ".room' is missing" + whose, false;
    }
    game.ownLayouts = layoutsAreTheBuilds(loaded, [&game](int r) { return game.rt.roomName(r); });
    return true;
}

bool applyGlobalSets(GameGlobals& g, const std::vector<std::pair<std::string, std::string>>& sets,
                     std::string& error) {
    for (const auto& [name, value] : sets) {
        if (name == kBindingsSetName) {  // the player's own layout a replay was played with
            if (!bindingsFromText(value, g.bindings)) return error = "--set: '" + value + "' is no layout of controls", false;
            mirrorBoundKeys(g);
            continue;
        }
        SetVisitor v(name, value);
        visitGlobals(g, v);
        if (!v.found) return error = "--set: no global field named '" + name + "'", false;
        if (!v.problem.empty()) return error = v.problem, false;
    }
    return true;
}

bool checkRunOptions(const Options& o, std::optional<InputScript>& script, std::string& error) {
    GameGlobals scratch;
    if (!applyGlobalSets(scratch, o.sets, error)) return false;
    // Without an input path `script` is left as the caller passed it, and the result is still
    // true.
    if (o.input.empty()) return true;
    auto text = readWholeFile(o.input);
    if (!text) return error = "cannot read input script '" + o.input + "'", false;
    script = InputScript::parse(*text, o.input, error);
    return script.has_value();
}

Services gameServices(const Machine& m, InputState& input, SaveFolder& files) {
    Services sv;
    sv.input = &input;
    sv.audio = m.audio;
    sv.files = &files;
    sv.store = m.store;
    sv.console = m.console;
    sv.window = m.window;
    sv.clock = m.clock;
    return sv;
}

GameStart gameStartOf(const Options& o, std::uint64_t seed) {
    GameStart s;
    s.seed = seed;
    s.room = o.room;
    s.sets = o.sets;
    s.roomFiles = o.roomFiles;
    return s;
}

namespace {

std::unique_ptr<Game> makeGame(const Services& sv, const GameStart& start) {
    if (!start.alongside) {
        auto game = std::make_unique<Game>(sv, BuildFlags{}, start.seed, start.rooms);
        game->makeGhost = startBestGhost;
        return game;
    }
    const Game& live = *start.alongside;
    auto game = std::make_unique<Game>(sv, live.build, start.seed, live.images, live.rooms);
    game->canvas.setRasterize(false);  // never shown: its drawing handlers run, no pixels
    game->attempt.enabled = false;     // it re-plays a replay: it keeps no proof of its own
    return game;
}

// The room layouts: from the data folder and the --room-file overrides, or the live game's,
// so that a hidden run flies the very room the player does.
bool placeRoomLayouts(Game& game, const GameStart& start, std::string& error) {
    if (!start.alongside) {
        checkImageNames(game.images, imageNamesUsedByCode(game));
        return loadRoomLayouts(game, start.roomFiles, error);
    }
    const Runtime& live = start.alongside->rt;
    for (int r = 0; r < live.roomCount(); ++r)
        if (const RoomLayout* l = live.layout(r)) game.rt.setLayout(r, *l);
    return true;
}

}  // namespace

std::unique_ptr<Game> startGame(const Services& sv, const GameStart& start, std::string& error) {
    auto game = makeGame(sv, start);
    if (std::string missing = registerGame(*game); !missing.empty())
        return error = "internal: unknown kind '" + missing + "'", nullptr;
    if (!placeRoomLayouts(*game, start, error)) return nullptr;
    int target = -1;
    if (!start.room.empty()) {
        target = game->rt.roomIndex(start.room);
        if (target < 0) return error = "unknown room '" + start.room + "'", nullptr;
    }
    game->rt.launch(0);
    if (!applyGlobalSets(game->g, start.sets, error)) return nullptr;
    if (target >= 0) game->rt.gotoRoom(target);
    return game;
}

void playFrame(Game& game, long long frame, InputScript* script, InputRecorder* recorder) {
    InputState& input = game.input();
    if (script) script->apply(frame, input);
    if (recorder) recorder->frame(frame, input);
    attemptFrameStart(game, input, frame);
    game.rt.runFrame();
    attemptFrameEnd(game, frame);
    game.audio().advanceFrame(game.rt.fps());
}

// Returns the unresolved kind's name, or an empty string on success. resolve() runs last, once the
// kinds it looks up are all registered.
std::string registerGame(Game& game) {
    registerKinds(game);
    registerRooms(game);
    return game.kinds.resolve();
}

}  // namespace orb
