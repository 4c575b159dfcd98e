#include "game/app/verify.hpp"

#include <cstdio>

#include <vector>

#include "base/checked_int.hpp"
#include "game/app/session.hpp"
#include "game/core/game.hpp"
#include "game/core/game_modes.hpp"
#include "game/core/state_hash.hpp"
#include "game/speedrun/replay_file.hpp"
#include "game/modes/time_text.hpp"
#include "platform/stop_signals.hpp"
#include "platform/temp_folder.hpp"

namespace orb {

namespace {

// What the re-play showed, beside what the header claims.
struct Outcome {
    std::size_t matched = 0;
    long long firstFailure = 0;  // the frame of the first hash that did not match, or 0
    long long finishedAt = 0;    // the frame the run reached its end (a won level, a finished run), or 0
    bool stopped = false;        // a stop signal came before the last frame
};

Outcome replay(Session& session, const ReplayFile& r, const StopSignals& stop) {
    Outcome out;
    std::size_t next = 0;
    for (long long f = 1; f <= r.frames; ++f) {
        if (stop.caught()) {
            out.stopped = true;
            return out;
        }
        session.frame();
        if (out.finishedAt == 0 && session.game().g.runFinished) out.finishedAt = f;
        if (next >= r.hashes.size() || r.hashes[next].frame != f) continue;
        if (stateHash(session.game()) == r.hashes[next].hash)
            ++out.matched;
        else if (out.firstFailure == 0)
            out.firstFailure = f;
        ++next;
    }
    return out;
}

std::string deathsText(double deaths) { return std::to_string(clampToInt<long long>(deaths)); }

// Where the re-played run and the header disagree, "" when they agree. Hashes alone do not
// prove the header: its time, deaths and length are claims of their own, and a run cut short
// before its end has hashes that match.
std::string claimsThatDiffer(const ReplayFile& r, const Outcome& o, const GameGlobals& g) {
    std::vector<std::string> differ;
    if (o.finishedAt == 0) {
        differ.push_back(modeRules(g).afterWin == AfterWin::resultRoom ? "the level is never won"
                                                                        : "the run never reaches its end");
    } else if (o.finishedAt != r.frames) {
        differ.push_back("the run ends at frame " + std::to_string(o.finishedAt) + ", the header says " +
                         std::to_string(r.frames));
    }
    if (g.timeCounter != r.time)
        differ.push_back("time " + timeText(g.timeCounter, true) + ", the header says " + timeText(r.time, true));
    if (g.deaths != r.deaths)
        differ.push_back(deathsText(g.deaths) + " deaths, the header says " + deathsText(r.deaths));
    std::string text;
    for (const std::string& d : differ) text += (text.empty() ? "" : "; ") + d;
    return text;
}

// Prints the report's line, or its error; the status --verify ends with.
int printReport(const std::string& path, const VerifyReport& report) {
    if (report.stopped) return 2;
    if (report.status == 2) return reportError(path + ": " + report.error), 2;
    std::printf("%s\n", report.line.c_str());
    return report.status;
}

}  // namespace

VerifyReport verifyReplay(const ReplayFile& r, const StopSignals& stop) {
    VerifyReport report;
    // The run is played in a folder of its own: the player's settings and records neither
    // change it nor are changed by it.
    TemporaryFolder scratch;
    if (scratch.path().empty()) return report.error = "cannot make a scratch folder to re-play the replay in", report;
    auto session = Session::create(replayRunOptions(r, scratch.path()), report.error);
    if (!session) return report;
    session->game().attempt.enabled = false;
    session->setScript(r.script);
    const Outcome o = replay(*session, r, stop);
    if (o.stopped) return report.stopped = true, report;
    const GameGlobals& g = session->game().g;
    report.time = g.timeCounter;
    report.deaths = g.deaths;
    std::string line = r.room + " " + std::string(modeName(r.mode));
    if (r.mode == GameMode::solo) line += " " + std::string(modeName(r.solo));
    line += ": " + std::to_string(r.frames) + " frames, time " + timeText(g.timeCounter, true) + ", " +
            deathsText(g.deaths) + " deaths, ";
    const std::string counted = std::to_string(o.matched) + " of " + std::to_string(r.hashes.size()) + " hashes match";
    const std::string differ = claimsThatDiffer(r, o, g);
    if (o.firstFailure != 0)
        line += "NOT verified: the state differs at frame " + std::to_string(o.firstFailure) + " (" + counted + ")";
    else if (!differ.empty())
        line += "NOT verified: " + differ + " (" + counted + ")";
    else
        line += "verified (" + counted + ")";
    if (r.build != ORBIVANE_VERSION) line += "; recorded by build " + r.build;
    report.line = oneLine(line);
    report.status = o.firstFailure == 0 && differ.empty() ? 0 : 1;
    return report;
}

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
    // A verification stopped by a signal still takes its scratch folder with it, and then
    // ends as the signal asked.
    StopSignals stop;
    std::string error;
    const auto r = readReplayFile(path, error);
    if (!r) return reportError(error), 2;
    const int status = printReport(path, verifyReplay(*r, stop));
    if (stop.caught()) stop.endAsAsked();
    return status;
}

}  // namespace orb
