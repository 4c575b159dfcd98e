/*
 * Plays a recorded run again without a window and compares the state hash at its checkpoints.
 * runVerify reads the file, turns it into session options and hands over the script before the
 * first frame; replay then steps the session, and the verdict line is made from its outcome and
 * the globals as the run left them.
 */
#include "game/app/verify.hpp"

#include <cstdio>

#include "game/app/session.hpp"
#include "game/core/game.hpp"
#include "game/core/state_hash.hpp"
#include "game/modes/replay_file.hpp"
#include "game/modes/time_text.hpp"
#include "platform/temp_folder.hpp"

namespace orb {

namespace {

struct Outcome {
    std::size_t matched = 0;
    long long firstFailure = 0;  // the frame of the first hash that did not match, or 0
};

// Walks frames and hashes together, so the hashes must be in rising frame order with one at most
// for a frame. With hashes at frames 60 and 120, frames 1 to 59 are only played, 60 is compared
// and `next` moves on to 120. A mismatch does not end the run: later hashes are still counted, but
// firstFailure keeps the earliest.
Outcome replay(Session& session, const ReplayFile& r) {
    Outcome out;
    std::size_t next = 0;
    for (long long f = 1; f <= r.frames && next < r.hashes.size(); ++f) {
        session.frame();
        if (r.hashes[next].frame != f) continue;
        if (stateHash(session.game()) == r.hashes[next].hash)
            ++out.matched;
        else if (out.firstFailure == 0)
            out.firstFailure = f;
        ++next;
    }
    return out;
}

}  // namespace

Options replayRunOptions(const ReplayFile& r, const std::string& saveDir) {
    Options o;
    o.headless = true;
    o.frames = r.frames;
    o.saveDir = saveDir;
    o.room = r.room;
    o.seed = r.seed;
    o.seedGiven = true;
    o.storeRecording = false;
    o.sets = r.sets;
    o.sets.emplace_back("gameMode", std::string(modeName(r.mode)));
    o.sets.emplace_back("soloMode", std::string(modeName(r.solo)));
    return o;
}

int runVerify(const std::string& path) {
    std::string error;
    auto r = readReplayFile(path, error);
    if (!r) return reportError(error), 2;
    // The run is played in a folder of its own: the player's settings and records neither
    // change it nor are changed by it.
    TemporaryFolder scratch;
    // An empty path means the folder could not be made. `scratch` is declared before the session,
    // so it is destroyed after it and the folder outlasts the run that uses it.
    if (scratch.path().empty()) return reportError("cannot make a scratch folder to re-play the replay in"), 2;
    auto session = Session::create(replayRunOptions(*r, scratch.path()), error);
    if (!session) return reportError(path + ": " + error), 2;
    session->game().attempt.enabled = false;
    session->setScript(r->script);
    const Outcome o = replay(*session, *r);
    const GameGlobals& g = session->game().g;
    std::string line = r->room + " " + std::string(modeName(r->mode));
    if (r->mode == GameMode::solo) line += " " + std::string(modeName(r->solo));
    line += ": " + std::to_string(r->frames) + " frames, time " + timeText(g.timeCounter, true) + ", " +
            std::to_string((long long)g.deaths) + " deaths, ";
    const std::string counted = std::to_string(o.matched) + " of " + std::to_string(r->hashes.size()) + " hashes match";
    // Frames count from 1, so 0 is free to mean that no compared hash differed.
    if (o.firstFailure == 0)
        line += "verified (" + counted + ")";
    else
        line += "NOT verified: the state differs at frame " + std::to_string(o.firstFailure) + " (" + counted + ")";
    // A different build is only mentioned; the exit code depends on the hashes alone.
    if (r->build != ORBIVANE_VERSION) line += "; recorded by build " + r->build;
    std::printf("%s\n", oneLine(line).c_str());
    return o.firstFailure == 0 ? 0 : 1;
}

}  // namespace orb
