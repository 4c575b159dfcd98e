// Makes a replay that wins a level: an autopilot flies the route stored beside the layout
// (data/replays/NAME.waypoints) in the headless game, and the input it used is written as an
// input script (data/replays/NAME.input).
//
//   replay_maker NAME [--route FILE] [--out FILE] [--room-file FILE] [--set FIELD=VALUE]...
//                     [--seed N] [--jobs N] [--max-frames N]
//
// The route file is described in route.hpp. The replay ends when
// the level is won; a death ends the run as a failure (exit status 1), naming the frame and
// the place, so the route can be mended there.
//
// How it flies: a plain controller steers toward the current target at the chosen speed.
// Every few frames the tool tries each short input (the controller's own choice and every
// thrust/turn combination), each followed by the controller for a while, or by a wait and
// then the controller, and keeps the one whose future goes furthest without a death. The
// game repeats exactly, so each try runs in a forked copy of the running game.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/atomic_file.hpp"
#include "forked_trials.hpp"
#include "number_arg.hpp"
#include "route.hpp"
#include "game/level/level_kinds.hpp"

namespace {

using namespace orb::tools;
using orb::Entity;
using orb::Game;
using orb::Session;

constexpr int kStepFrames = 5;          // frames between decisions
constexpr int kLookahead = 100;         // frames the controller flies after each try
constexpr int kWaits[] = {0, 20, 50};   // frames of hovering before the controller flies on
constexpr long long kDefaultMaxFrames = 20000;
constexpr long long kMaxFramesLimit = 60LL * 60 * 60;  // an hour of play
constexpr long long kMaxJobs = 256;
constexpr double kWin = 1e12, kDeath = -1e12, kPerWaypoint = 1e6;
constexpr int kImminent = 60;           // frames: a death this soon after a try rules the try out
constexpr double kLateDeath = kPerWaypoint / 2;
constexpr double kPerFrameLate = 20;    // score lost per frame a waypoint is reached later
constexpr long long kStuckFrames = 2500;  // frames without passing a waypoint before giving up

// One try: the first command for the first few frames (or the controller's own choice), then
// a wait in place, then the controller. Returns how good the future looks.
struct Try {
    int command = -1;  // -1 the controller, else an index into kCommands
    int wait = 0;
};

const Command kCommands[] = {{false, 0}, {false, 1}, {false, -1}, {true, 0}, {true, 1}, {true, -1}};

Command chosen(Game& g, const std::vector<Step>& route, const Progress& p, const Try& t, int frameInTry,
               double holdX, double holdY) {
    Target tg = currentTarget(g, route, p);
    if (frameInTry < kStepFrames) {
        if (t.command >= 0) {
            Command c = kCommands[t.command];
            if (tg.thrust) c.thrust = true;
            return c;
        }
        return steer(g, tg.x, tg.y, tg.speed, tg.thrust, tg.vmin);
    }
    if (frameInTry < kStepFrames + t.wait && !tg.thrust) return steer(g, holdX, holdY, tg.speed, false);
    return steer(g, tg.x, tg.y, tg.speed, tg.thrust, tg.vmin);
}

double futureScore(Session& s, Keys held, const std::vector<Step>& route, Progress p, const Try& t) {
    Game& g = s.game();
    const double deaths = g.g.deaths;
    Entity* e = ship(g);
    const double holdX = e ? e->x : 0, holdY = e ? e->y : 0;
    double nearest = std::numeric_limits<double>::infinity(), last = 0, early = 0;
    long long lastReached = p.reached;
    const int frames = kStepFrames + t.wait + kLookahead;
    for (int f = 0; f < frames; ++f) {
        apply(s, held, chosen(g, route, p, t, f, holdX, holdY), nullptr);
        s.frame();
        if (won(g)) return kWin - f;
        if (g.g.deaths > deaths) {
            // A death soon after the try cannot be flown around: the try is out. A later one
            // might be, by the decisions still to come, so the progress made before it counts.
            if (f < kImminent) return kDeath + f;
            return double(p.reached) * kPerWaypoint + early - (std::isfinite(nearest) ? nearest : 0) - kLateDeath;
        }
        advance(g, route, p);
        if (p.reached != lastReached) {
            // Sooner is better: without this the plan keeps putting the waypoint off.
            early += double(p.reached - lastReached) * kPerFrameLate * (frames - f);
            lastReached = p.reached;
            nearest = std::numeric_limits<double>::infinity();
        }
        Target tg = currentTarget(g, route, p);
        if (Entity* now = ship(g); now && !tg.done) {
            last = std::hypot(now->x - tg.x, now->y - tg.y);
            nearest = std::min(nearest, last);
        }
    }
    // Where the future ends counts too, so that coming closer beats hanging about.
    return double(p.reached) * kPerWaypoint + early - (std::isfinite(nearest) ? nearest : 0) - 0.2 * last -
           0.01 * t.wait;
}

Try bestOf(Session& s, const Keys& held, const std::vector<Step>& route, const Progress& p, int jobs,
           const std::vector<Try>& tries, double& bestScore);

// Runs the tries in forked copies of the game, `jobs` at a time, and returns the best.
Try bestTry(Session& s, const Keys& held, const std::vector<Step>& route, const Progress& p, int jobs,
            double& bestScore) {
    // Waiting is tried only when every way of flying on at once ends in a death.
    for (int wait : kWaits) {
        std::vector<Try> tries;
        for (int c = -1; c < int(std::size(kCommands)); ++c) tries.push_back({c, wait});
        Try t = bestOf(s, held, route, p, jobs, tries, bestScore);
        if (bestScore > kDeath / 2) return t;
    }
    std::vector<Try> tries;
    for (int wait : kWaits)
        for (int c = -1; c < int(std::size(kCommands)); ++c) tries.push_back({c, wait});
    return bestOf(s, held, route, p, jobs, tries, bestScore);
}

Try bestOf(Session& s, const Keys& held, const std::vector<Step>& route, const Progress& p, int jobs,
           const std::vector<Try>& tries, double& bestScore) {
    const std::vector<double> scores = orb::tools::forkedAnswers<double>(
        tries.size(), jobs, [&](std::size_t i) { return futureScore(s, held, route, p, tries[i]); }, kDeath * 2,
        "replay_maker");
    std::size_t best = 0;
    for (std::size_t i = 1; i < tries.size(); ++i)
        if (scores[i] > scores[best]) best = i;
    bestScore = scores[best];
    return tries[best];
}

struct Args {
    std::string room, route, out;
    std::vector<std::string> roomFiles, sets;
    std::string seed = "1";
    int jobs = 4;
    long long maxFrames = kDefaultMaxFrames;
};

std::optional<Args> parseArgs(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return std::nullopt;
    Args a;
    a.room = argv[1];
    const std::string data = ORBIVANE_DATA_DIR;
    a.route = data + "/replays/" + a.room + ".waypoints";
    a.out = data + "/replays/" + a.room + ".input";
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--route") a.route = value;
        else if (flag == "--out") a.out = value;
        else if (flag == "--room-file") a.roomFiles.push_back(value);
        else if (flag == "--set") a.sets.push_back(value);
        else if (flag == "--seed") a.seed = value;
        else if (flag == "--jobs") {
            const auto n = orb::tools::wholeNumberArg(value, 1, kMaxJobs);
            if (!n) return std::nullopt;
            a.jobs = int(*n);
        } else if (flag == "--max-frames") {
            const auto n = orb::tools::wholeNumberArg(value, 1, kMaxFramesLimit);
            if (!n) return std::nullopt;
            a.maxFrames = *n;
        }
        else return std::nullopt;
    }
    if (argc % 2 != 0) return std::nullopt;
    return a;
}

bool writeReplay(const std::string& path, const Args& args, const std::string& log, const std::string& what) {
    std::ofstream out(path);
    out << "# " << args.room << ": made by replay_maker from its route; " << what << "\n";
    for (const auto& f : args.sets) out << "# needs --set " << f << "\n";
    out << log;
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    auto args = parseArgs(argc, argv);
    if (!args) {
        std::fprintf(stderr,
                     "usage: replay_maker ROOM [--route FILE] [--out FILE] [--room-file FILE] [--set F=V]... "
                     "[--seed N] [--jobs N] [--max-frames N]\n");
        return 2;
    }
    std::string error;
    const auto routeText = orb::readWholeFile(args->route);
    if (!routeText) error = "cannot read '" + args->route + "'";
    auto route = routeText ? parseRoute(*routeText, args->route, error) : std::nullopt;
    if (!route) {
        std::fprintf(stderr, "replay_maker: %s\n", error.c_str());
        return 2;
    }
    auto saveDir = std::filesystem::temp_directory_path() / ("orbivane-replay-maker-" + std::to_string(getpid()));
    std::vector<std::string> cl = {"--headless", "--frames", "0", "--room", args->room, "--set", "gameMode=unlimited",
                                   "--seed", args->seed, "--save-dir", saveDir.string()};
    for (const auto& f : args->roomFiles) cl.insert(cl.end(), {"--room-file", f});
    for (const auto& s : args->sets) cl.insert(cl.end(), {"--set", s});
    auto options = orb::parseCommandLine(cl, error);
    auto session = options ? Session::create(*options, error) : nullptr;
    if (!session) {
        std::fprintf(stderr, "replay_maker: %s\n", error.c_str());
        return 2;
    }
    Session& s = *session;
    Game& g = s.game();
    const bool verbose = std::getenv("REPLAY_MAKER_VERBOSE") != nullptr;
    g.canvas.setRasterize(false);
    s.frame();  // the room is entered at the end of the first frame

    std::string log;
    Keys held;
    Progress p;
    long long lastReached = 0, lastProgress = 0;
    while (!won(g)) {
        if (s.framesRun() > args->maxFrames) {
            std::fprintf(stderr, "replay_maker: %s not won within %lld frames (route step %zu)\n", args->room.c_str(),
                         args->maxFrames, p.step);
            return 1;
        }
        const long long progress = p.reached - g.rt.count(levelKinds(g).collectible);
        if (progress != lastReached) {
            lastReached = progress;
            lastProgress = s.framesRun();
        }
        if (s.framesRun() - lastProgress > kStuckFrames) {
            Target tg = currentTarget(g, *route, p);
            std::fprintf(stderr, "replay_maker: %s: stuck before %.0f,%.0f (route step %zu) at frame %lld\n",
                         args->room.c_str(), tg.x, tg.y, p.step, s.framesRun());
            writeReplay(args->out + ".failed", *args, log, "stuck; the flight so far");
            return 1;
        }
        double score = 0;
        Try t = bestTry(s, held, *route, p, args->jobs, score);
        if (verbose && s.framesRun() % 100 < kStepFrames) {
            Entity* at = ship(g);
            Target tg = currentTarget(g, *route, p);
            std::fprintf(stderr, "frame %lld ship %.0f,%.0f target %.0f,%.0f step %zu score %.0f\n", s.framesRun(),
                         at ? at->x : 0, at ? at->y : 0, tg.x, tg.y, p.step, score);
        }
        Entity* e = ship(g);
        const double hx = e ? e->x : 0, hy = e ? e->y : 0;
        const double deaths = g.g.deaths;
        for (int f = 0; f < kStepFrames && !won(g); ++f) {
            apply(s, held, chosen(g, *route, p, t, f, hx, hy), &log);
            s.frame();
            if (g.g.deaths > deaths) {
                std::fprintf(stderr, "replay_maker: %s: the ship dies at frame %lld near %.0f,%.0f (route step %zu)\n",
                             args->room.c_str(), s.framesRun(), hx, hy, p.step);
                writeReplay(args->out + ".failed", *args, log, "died; the flight so far");
                return 1;
            }
            advance(g, *route, p);
        }
    }
    const long long wonAt = s.framesRun();
    apply(s, held, Command{}, &log);
    if (!writeReplay(args->out, *args, log,
                     "the level is won at frame " + std::to_string(wonAt) + ", with no deaths")) {
        std::fprintf(stderr, "replay_maker: cannot write '%s'\n", args->out.c_str());
        return 2;
    }
    std::printf("%s: won at frame %lld\n", args->room.c_str(), wonAt);
    std::filesystem::remove_all(saveDir);
    return 0;
}
