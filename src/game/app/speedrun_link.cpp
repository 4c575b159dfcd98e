/*
 * Reports the run to speedrun timers in two ways: a block of state published on each call of
 * SpeedrunLink::frame, and text commands sent when a timer client was set up. The constructor
 * reads the settings and shows TimerCommands the start-up state; after that TimerCommands finds
 * what is new by comparing the globals with the values it kept from its previous call. It
 * therefore needs one call per frame, after the frame has changed the globals.
 */
#include "game/app/speedrun_link.hpp"

#include <cmath>
#include <cstdio>

#include "base/checked_int.hpp"
#include "game/app/command_line.hpp"
#include "game/core/game.hpp"
#include "game/core/settings.hpp"
#include "game/core/settings_files.hpp"
#include "platform/splitter_block.hpp"
#include "platform/timer_client.hpp"
#include "game/level/level_kinds.hpp"

namespace orb {

namespace {

constexpr double kFramesPerSecond = 60;  // the run clock counts frames of this rate, whatever the lag
constexpr double kGameTimeEvery = 6;     // frames of the clock between game times sent while it runs
constexpr int kHighestPort = 65535;

// Zero, negative and NaN inputs give 0, since the comparison is false for them.
std::uint64_t wholeCount(double v) { return v > 0 ? clampToInt<std::uint64_t>(v) : 0; }

bool levelWonFadeRuns(Game& game) {
    if (game.rt.exists(levelKinds(game).win)) return true;
    // Outside a pause the answer ends here; an inactive win entity counts only while the game is
    // paused.
    if (game.g.pause == 0) return false;
    // The pause leaves the fade's entity inactive, and inactive entities are not present.
    for (const auto& e : game.rt.entities())
        if (e->kind == levelKinds(game).win && !e->removed) return true;
    return false;
}

SplitterFields splitterFields(Game& game) {
    const GameGlobals& g = game.g;
    SplitterFields f;
    if (g.timer != 0) f.flags |= splitterFlag::runStarted;
    if (levelWonFadeRuns(game)) f.flags |= splitterFlag::levelWon;
    if (g.runFinished) f.flags |= splitterFlag::runFinished;
    if (g.pause != 0) f.flags |= splitterFlag::paused;
    f.gameMode = static_cast<std::uint8_t>(g.gameMode);
    f.soloMode = static_cast<std::uint8_t>(g.soloMode);
    f.roomIndex = game.rt.room();
    f.frame = game.rt.frame();
    f.runFrames = wholeCount(g.timeCounter);
    f.deaths = wholeCount(g.deaths);
    return f;
}

struct LinkSettings {
    bool client = false;
    int port = kTimerServerPort;
    bool memoryReading = false;
};

// NaN fails the comparisons, 65536 is out of range and 80.5 is not whole. A value that passes
// converts to int exactly.
bool validPort(double p) { return p >= 1 && p <= kHighestPort && p == std::floor(p); }

LinkSettings readSettings(Game& game, const Options& o, bool windowed) {
    SaveFolder& files = game.files();
    files.open(kOptionsFile);
    const double client = readOpenOption(files, Option::timerServer);
    const double port = readOpenOption(files, Option::timerPort);
    const double memory = readOpenOption(files, Option::timerMemoryReading);
    static_cast<void>(files.close());  // only read
    LinkSettings s;
    // The command-line flag works in both sorts of run, while the stored setting counts only in a
    // windowed one.
    s.client = o.timer || (windowed && client == 1);
    // A port on the command line wins, then a valid stored one; otherwise the default in
    // LinkSettings stands.
    if (o.timerPort != 0)
        s.port = o.timerPort;
    else if (validPort(port))
        s.port = int(port);
    s.memoryReading = memory == 1;
    return s;
}

}  // namespace

std::string timerTimeText(double frames) {
    // For 219661 frames this gives 3661016.67, cut to 3661016 ms, which prints as 1:01:01.016.
    const long long ms = clampToInt<long long>(std::floor(wholeCount(frames) * 1000.0 / kFramesPerSecond));
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                  ms % 1000);
    return text;
}

void TimerCommands::frame(const GameGlobals& g, std::vector<std::string>& out) {
    const bool running = g.timer != 0;
    // A reset needs the timer at zero and a start needs it running, so one call never issues both.
    if (started_ && !running) {
        out.emplace_back("reset");
        started_ = false;
    }
    const bool firstThrust = !started_ && running;
    if (firstThrust) {
        out.emplace_back("starttimer");
        out.emplace_back("pausegametime");
        started_ = true;
        // No clock value of a run equals -1, so the first game time goes out even when the clock
        // still reads 0.
        lastSent_ = -1;
    }
    const bool levelEnded = g.levelEnds != lastLevelEnds_;
    if (started_) {
        const bool advanced = g.timeCounter != lastClock_;
        // While the clock runs, a time is due at 6, 12, 18 and so on. If it stops at 7, the next
        // call sees no advance and sends 7; later calls find it equal to lastSent_ and stay quiet.
        const bool due = firstThrust || levelEnded || !advanced || std::fmod(g.timeCounter, kGameTimeEvery) == 0;
        if (g.timeCounter != lastSent_ && due) {
            out.push_back("setgametime " + timerTimeText(g.timeCounter));
            lastSent_ = g.timeCounter;
        }
        // Comes after the game time, so the timer has the level's final time when it splits.
        if (levelEnded) out.emplace_back("split");
    }
    // Kept up to date even with no run started, so a level end from before the start is not taken
    // for a split later.
    lastClock_ = g.timeCounter;
    lastLevelEnds_ = g.levelEnds;
}

SpeedrunLink::SpeedrunLink(Game& game, const Options& o, bool windowed) {
    const LinkSettings s = readSettings(game, o, windowed);
    if (s.memoryReading) {
        // An empty text means the request was granted. A refusal is reported and start-up carries
        // on.
        const std::string refused = allowAnyTracer();
        if (!refused.empty()) reportError("timers cannot read the game's memory (timerMemoryReading): " + refused);
    }
    if (s.client) client_ = std::make_unique<TimerClient>(s.port);
    commands_.frame(game.g, lines_);  // the state at start-up is no news
    lines_.clear();
}

SpeedrunLink::~SpeedrunLink() = default;

void SpeedrunLink::frame(Game& game) {
    // Published before the client test, so the block is also filled in runs without a timer
    // client.
    game.g.splitterBlock.publish(splitterFields(game));
    if (!client_) return;
    lines_.clear();
    commands_.frame(game.g, lines_);
    for (const std::string& line : lines_) client_->send(line);
    client_->poll();
}

}  // namespace orb
