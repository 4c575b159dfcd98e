#include "game/speedrun/attempt.hpp"

#include <charconv>

#include "game/core/game.hpp"
#include "game/core/game_modes.hpp"
#include "game/core/rooms.hpp"
#include "game/core/state_hash.hpp"
#include "game/core/settings_files.hpp"
#include "game/speedrun/replay_file.hpp"
#include "base/real_chars.hpp"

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
    auto r = realToChars(b, b + sizeof b, v);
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
    // A run flown with the player's own controls replays with them.
    if (game.g.bindings.custom) a.sets.emplace_back(kBindingsSetName, bindingsText(game.g.bindings));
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
    // The proof before the record, both while runs.runs is held: a failure or a kill at any
    // moment leaves the old pair, or the new replay beside the old record (the launch then
    // takes the record from the replay), never a record without its replay. A proof that cannot
    // be written is lost with its record, like a record that cannot be; play goes on.
    SaveFolder& files = game.files();
    if (a.recordSection.empty()) {  // the replay is the record itself (a full speedrun)
        if (files.writeWhole(a.keepAs, replayFileText(r))) game.online.kept.push_back(a.keepAs);
        return;
    }
    files.open(kProgressFile);
    const bool lower = a.time < files.read(a.recordSection, kRunTimeKey, kNoRecord);
    const bool kept = lower && files.writeWhole(a.keepAs, replayFileText(r));
    if (kept) files.write(a.recordSection, kRunTimeKey, a.time);
    if (files.close() && lower) game.console().commitSaveData();
    if (kept) game.online.kept.push_back(a.keepAs);  // for the online board, after the frame
}

}  // namespace

void attemptFrameStart(Game& game, const InputState& input, long long frame) {
    AttemptLog& a = game.attempt;
    if (!a.enabled) return;
    if (game.rt.roomFrame() == 0) {
        const int room = game.room();
        if (isLevelRoom(game, room) && keepsProof(game.g) && countersClear(game.g))
            begin(game, input, frame);
        else if (!isLevelRoom(game, room))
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

bool keepAttempt(Game& game, const std::string& fileName, const std::string& recordSection) {
    AttemptLog& a = game.attempt;
    if (!a.active || !keepsResults(game)) return false;
    a.keepAs = fileName;
    a.recordSection = recordSection;
    a.time = game.g.timeCounter;
    a.deaths = game.g.deaths;
    return true;
}

}  // namespace orb
