#include "game/modes/attempt.hpp"

#include <charconv>

#include "game/core/game.hpp"
#include "game/core/game_modes.hpp"
#include "game/core/rooms.hpp"
#include "game/core/state_hash.hpp"
#include "game/modes/replay_file.hpp"

namespace orb {

namespace {

// Timed single-level attempts and full speedruns keep their proof.
bool keepsProof(const GameGlobals& g) {
    const ModeRules& r = modeRules(g);
    return (r.records == Records::timeAndDeaths && r.afterWin == AfterWin::resultRoom) ||
           r.mode == GameMode::speedrun;
}

bool countersClear(const GameGlobals& g) { return g.timer == 0 && g.deaths == 0 && g.timeCounter == 0; }

std::string figureText(double v) {
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

void begin(Game& game, const InputState& input, long long frame) {
    AttemptLog& a = game.attempt;
    a.active = true;
    a.offset = frame - kReplayFirstRoomFrame;
    a.room = game.rt.currentRoomName();
    a.mode = game.g.gameMode;
    a.solo = game.g.soloMode;
    a.sets.clear();
    for (const PlayGlobal& p : playGlobals()) a.sets.emplace_back(p.name, figureText(game.g.*p.field));
    a.events = InputRecorder();
    // What is held as the attempt starts is held from the replay's start-up frame on.
    a.events.startFrom(kReplayFirstRoomFrame - 1, input);
    a.hashes.clear();
    a.keepAs.clear();
}

void write(Game& game, long long frame) {
    AttemptLog& a = game.attempt;
    ReplayFile r;
    r.build = ORBIVANE_VERSION;
    r.room = a.room;
    r.mode = a.mode;
    r.solo = a.solo;
    r.seed = a.seed;
    r.frames = frame;
    r.time = a.time;
    r.deaths = a.deaths;
    r.sets = a.sets;
    for (const auto& [f, hash] : a.hashes)
        if (f < frame) r.hashes.push_back({f, hash});
    r.hashes.push_back({frame, stateHash(game)});
    r.events = a.events.text();
    // Like a record that cannot be written, a proof that cannot be is lost; play goes on.
    static_cast<void>(game.files().writeWhole(a.keepAs, replayFileText(r)));
}

}  // namespace

void attemptFrameStart(Game& game, const InputState& input, long long frame) {
    AttemptLog& a = game.attempt;
    if (!a.enabled) return;
    if (game.rt.roomFrame() == 0) {
        const int room = game.room();
        if (isLevelRoom(room) && keepsProof(game.g) && countersClear(game.g))
            begin(game, input, frame);
        else if (!isLevelRoom(room))
            a.active = false;
    }
    if (!a.active) return;
    const long long f = frame - a.offset;
    // An attempt past the bounds of a replay file is no longer logged: its record still
    // counts, only its proof is not kept.
    if (f > kReplayMaxFrames || a.events.text().size() > kMaxReplayEventBytes) {
        a.active = false;
        a.events = InputRecorder();
        a.hashes.clear();
        return;
    }
    a.events.frame(f, input);
}

void attemptFrameEnd(Game& game, long long frame) {
    AttemptLog& a = game.attempt;
    if (!a.active) return;
    const long long f = frame - a.offset;
    if (f % kReplayCheckpointFrames == 0) a.hashes.emplace_back(f, stateHash(game));
    if (a.keepAs.empty()) return;
    write(game, f);
    a.active = false;
    a.keepAs.clear();
}

void keepAttempt(Game& game, const std::string& fileName) {
    AttemptLog& a = game.attempt;
    if (!a.active || !game.ownLayouts) return;
    a.keepAs = fileName;
    a.time = game.g.timeCounter;
    a.deaths = game.g.deaths;
}

}  // namespace orb
