// Makes a replay that wins a level: an autopilot flies the route stored beside the layout
// (data/replays/NAME.waypoints) in the headless game, and the input it used is written as an
// input script (data/replays/NAME.input).
//
//   replay_maker NAME [--route FILE] [--out FILE] [--room-file FILE] [--set FIELD=VALUE]...
//                     [--seed N] [--jobs N] [--max-frames N]
//
// Route file, one step a line ('#' starts a comment):
//   go X Y [R]       fly to within R px (default 14) of (X, Y)
//   pickup X Y       fly through the pickup at (X, Y) until it is taken
//   speed V          top speed of the approach from here on, px per frame (default 2.5)
//   ride N           from here on hold thrust without a break for N frames, steering round
//                    the go points up to "end" in a loop; then the route goes on after "end"
//   end              closes a ride loop
// Pickups the route does not name are flown to last, nearest first. The replay ends when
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

#include "forked_trials.hpp"
#include "game/core/game.hpp"
#include "game/app/session.hpp"
#include "game/ship/ship_fields.hpp"
#include "platform/input_script.hpp"

namespace {

using orb::Entity;
using orb::Game;
using orb::Session;

constexpr double kDefaultRadius = 14;   // px: a go point counts as reached this close
constexpr double kDefaultSpeed = 2.5;   // px per frame
constexpr double kGain = 0.07;          // wanted speed per px of distance, 1 / frames
constexpr double kThroughSpeed = 1.5;   // px per frame: pickups are flown through, not hovered at
constexpr double kAimCone = 50;         // degrees: thrust only when the nose points this close to the wish
constexpr int kStepFrames = 5;          // frames between decisions
constexpr int kLookahead = 100;         // frames the controller flies after each try
constexpr int kWaits[] = {0, 20, 50};   // frames of hovering before the controller flies on
constexpr long long kDefaultMaxFrames = 20000;
constexpr double kWin = 1e12, kDeath = -1e12, kPerWaypoint = 1e6;
constexpr int kImminent = 60;           // frames: a death this soon after a try rules the try out
constexpr double kLateDeath = kPerWaypoint / 2;
constexpr double kPerFrameLate = 20;    // score lost per frame a waypoint is reached later
constexpr long long kStuckFrames = 2500;  // frames without passing a waypoint before giving up

enum class StepKind { Go, Pickup, Ride };

struct Step {
    StepKind kind = StepKind::Go;
    double x = 0, y = 0, radius = kDefaultRadius, speed = kDefaultSpeed;
    long long rideFrames = 0;
    std::vector<Step> loop;  // the go points of a ride
};

struct Command {
    bool thrust = false;
    int turn = 0;  // +1 left, -1 right
};

// ---- the route file ----

std::optional<std::vector<Step>> parseRoute(const std::string& text, const std::string& file, std::string& error) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string line;
    double speed = kDefaultSpeed;
    Step* ride = nullptr;
    for (int n = 1; std::getline(in, line); ++n) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        auto fail = [&](const std::string& why) {
            error = file + ":" + std::to_string(n) + ": " + why;
            return std::nullopt;
        };
        Step s;
        s.speed = speed;
        if (word == "go" || word == "pickup") {
            s.kind = word == "go" ? StepKind::Go : StepKind::Pickup;
            if (!(words >> s.x >> s.y)) return fail("expected X Y");
            if (s.kind == StepKind::Go && !(words >> s.radius)) s.radius = kDefaultRadius;
            if (!std::isfinite(s.x) || !std::isfinite(s.y) || !(s.radius > 0)) return fail("bad number");
            (ride ? ride->loop : steps).push_back(s);
        } else if (word == "speed") {
            if (!(words >> speed) || !(speed > 0 && speed <= 5)) return fail("speed wants 0 < V <= 5");
        } else if (word == "ride") {
            if (ride) return fail("ride inside a ride");
            s.kind = StepKind::Ride;
            if (!(words >> s.rideFrames) || s.rideFrames <= 0) return fail("ride wants a frame count");
            steps.push_back(s);
            ride = &steps.back();
        } else if (word == "end") {
            if (!ride || ride->loop.empty()) return fail("end without a ride and its go points");
            ride = nullptr;
        } else {
            return fail("unknown step '" + word + "'");
        }
    }
    if (ride) {
        error = file + ": ride without end";
        return std::nullopt;
    }
    return steps;
}

// ---- reading and driving the game ----

double wrap180(double a) {
    a = std::fmod(a, 360.0);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

constexpr double kPi = 3.14159265358979323846;

Entity* ship(Game& g) { return g.rt.first(g.k.player); }

bool won(Game& g) { return g.rt.first(g.k.win) != nullptr || g.rt.first(g.k.player_fade) != nullptr; }

bool pickupAt(Game& g, double x, double y) {
    bool found = false;
    g.rt.forEach(g.k.collectible, [&](Entity& e) {
        if (std::hypot(e.x - x, e.y - y) < 2) found = true;
    });
    return found;
}

// The controller: the thrust and turn that bring the ship's motion toward the motion that
// carries it to (tx, ty) at no more than `vmax`. The ship moves by its thrust speed along its
// nose plus its fall, so the nose is pointed along the wanted motion minus the fall.
Command steer(Game& g, double tx, double ty, double vmax, bool forceThrust, double vmin = 0) {
    Command c;
    Entity* e = ship(g);
    if (!e) return c;
    auto& f = e->fieldsOf<orb::ShipFields>();
    const double dx = tx - e->x, dy = ty - e->y, dist = std::hypot(dx, dy);
    const double want = std::max(std::min(vmax, dist * kGain), std::min(vmin, vmax));
    double wx = dist > 0 ? dx / dist * want : 0, wy = dist > 0 ? dy / dist * want : 0;
    wy -= f.vspd;
    // When the fall alone is not yet fast enough, let it grow rather than thrust downward.
    if (wy > 0 && !forceThrust) wy = 0;
    const double need = std::hypot(wx, wy);
    const double head = need > 1e-9 ? std::atan2(-wy, wx) * 180 / kPi : 90;
    const double diff = wrap180(head - e->direction);
    const double rate = std::min(std::fabs(f.turnSpeedFinal) + 0.8, 3.0);
    if (diff > rate * 0.5) c.turn = 1;
    if (diff < -rate * 0.5) c.turn = -1;
    c.thrust = forceThrust || (std::fabs(diff) < kAimCone && need > e->speed * std::cos(diff * kPi / 180) + 0.05);
    return c;
}

// Keys held now; each change becomes a line of the replay.
struct Keys {
    bool thrust = false, left = false, right = false;
};

void apply(Session& s, Keys& held, const Command& c, std::string* log) {
    const long long frame = s.framesRun() + 1;
    std::string lines;
    auto change = [&](bool& now, bool want, const char* key) {
        if (now == want) return;
        now = want;
        lines += std::to_string(frame) + (want ? " down " : " up ") + key + "\n";
    };
    change(held.thrust, c.thrust, "Space");
    change(held.left, c.turn > 0, "Left");
    change(held.right, c.turn < 0, "Right");
    if (lines.empty()) return;
    std::string error;
    auto script = orb::InputScript::parse(lines, "replay", error);
    if (script) s.setScript(std::move(*script));
    if (log) *log += lines;
}

// ---- the route as it is flown ----

struct Progress {
    std::size_t step = 0;     // index into the route
    std::size_t loopAt = 0;   // go point of the ride loop
    long long rideStart = -1; // frame the ride's unbroken thrust began
    long long reached = 0;    // waypoints passed, for scoring
};

struct Target {
    double x = 0, y = 0, speed = kDefaultSpeed;
    bool thrust = false;  // riding: thrust without a break
    bool done = false;    // nothing left to fly to
    double vmin = 0;      // pickups are flown through
};

// The route's pickups that are still there come first, in route order; then the pickups it
// does not name, nearest first.
Target currentTarget(Game& g, const std::vector<Step>& route, const Progress& p) {
    Target t;
    if (p.step < route.size()) {
        const Step& s = route[p.step];
        if (s.kind == StepKind::Ride) {
            const Step& at = s.loop[p.loopAt % s.loop.size()];
            return {at.x, at.y, at.speed, true, false};
        }
        return {s.x, s.y, s.speed, false, false, s.kind == StepKind::Pickup ? kThroughSpeed : 0};
    }
    Entity* e = ship(g);
    double best = std::numeric_limits<double>::infinity();
    t.done = true;
    g.rt.forEach(g.k.collectible, [&](Entity& c) {
        double d = e ? std::hypot(c.x - e->x, c.y - e->y) : 0;
        if (d < best) {
            best = d;
            t = {c.x, c.y, route.empty() ? kDefaultSpeed : route.back().speed, false, false, kThroughSpeed};
        }
    });
    return t;
}

// Moves past every step that is done now.
void advance(Game& g, const std::vector<Step>& route, Progress& p) {
    Entity* e = ship(g);
    if (!e) return;
    while (p.step < route.size()) {
        const Step& s = route[p.step];
        bool done = false;
        if (s.kind == StepKind::Go) done = std::hypot(e->x - s.x, e->y - s.y) < s.radius;
        if (s.kind == StepKind::Pickup) done = !pickupAt(g, s.x, s.y);
        if (s.kind == StepKind::Ride) {
            const Step& at = s.loop[p.loopAt % s.loop.size()];
            if (std::hypot(e->x - at.x, e->y - at.y) < at.radius) {
                ++p.loopAt;
                ++p.reached;
            }
            const double held = e->fieldsOf<orb::ShipFields>().boostAchTimer;
            done = held >= double(s.rideFrames);
            if (!done) return;
        }
        if (!done) return;
        ++p.step;
        p.loopAt = 0;
        ++p.reached;
    }
}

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
        else if (flag == "--jobs") a.jobs = std::max(1, std::atoi(value.c_str()));
        else if (flag == "--max-frames") a.maxFrames = std::atoll(value.c_str());
        else return std::nullopt;
    }
    if (argc % 2 != 0) return std::nullopt;
    return a;
}

std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path);
    ok = bool(in);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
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
    bool ok = false;
    std::string error;
    const std::string routeText = readFile(args->route, ok);
    auto route = parseRoute(ok ? routeText : "", args->route, error);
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
        const long long progress = p.reached - g.rt.count(g.k.collectible);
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
