// Measures how forgiving each level's winning route is, from its stored replay
// (data/replays/NAME.input), in the deterministic headless game.
//
//   difficulty [NAME...] [--trials N] [--jobs N] [--seed N] [--min-slip P] [--min-start P] [--points]
//
// With no names it measures every level room. For each room it prints one row of a table:
//   frames    the frame the replay wins at
//   route     the length of the ship's path, px
//   hazards   moving solids and turrets the path passes within 64 px of
//   clear     the least clearance to anything lethal along the path, px (0: it grazes)
//   tight     share of the flight with less than 8 px of clearance
//   slip±2, slip±4
//             a player's timing slips: at points spread along the route, every key change of
//             the next second is moved by up to ±2 (±4) frames and the replay then plays on
//             unchanged; the share of such slips the ship survives for a second after (a
//             reaction time), or until the replay's win
//   start±1   every key change of the whole replay moved by up to ±1 frame; the share still
//             alive after five seconds (or at the replay's win, if that comes first)
//   worst     the point of the route whose ±2 slips die most, with its share
// --points prints every point's share on the error stream, to find where a route is tight.
// The replays are open-loop: after a slip nothing steers back onto the way, so the shares
// compare rooms and routes with one another; they are not a player's chance of winning.
//
// --min-slip P (and --min-start P) make it a check: exit status 1 when a room's slip±2
// (start±1) share falls below P percent. The trials are seeded, so every run prints the same
// table; each trial runs in a forked copy of the game, --jobs at a time.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "forked_trials.hpp"
#include "level_rooms.hpp"
#include "room_table.hpp"
#include "seeded_rng.hpp"
#include "game/app/session.hpp"
#include "game/core/game.hpp"
#include "platform/input_script.hpp"
#include "game/hazards/hazard_kinds.hpp"
#include "game/level/level_kinds.hpp"
#include "game/ship/ship_kinds.hpp"

namespace {

using orb::Entity;
using orb::Game;
using orb::Session;
using orb::tools::nameHash;
using orb::tools::Rng;


constexpr long long kAfterLastInput = 600;  // frames a replay may coast after its last event
constexpr double kNearHazard = 64;         // px: a hazard this close to the path is passed
constexpr double kTight = 8;               // px of clearance below which the flight is tight
constexpr double kClearStep = 2;           // px between the rings the clearance is probed on
constexpr double kClearMax = 48;           // px: clearance is measured up to this
constexpr int kClearDirections = 16;
constexpr long long kSlipWindow = 60;      // frames of slipped key changes
constexpr long long kSlipHorizon = 60;     // frames the ship must live after the slips: a reaction time
constexpr long long kOpening = 300;        // frames of the whole-replay jitter's survival check
constexpr int kDefaultTrials = 160;        // local slips per room and size; whole-replay jitters
constexpr double kPi = 3.14159265358979323846;

// ---- the replay as key changes ----

struct Line {
    long long frame = 0;
    std::string rest;  // everything after the frame
    std::string key;   // the key of a "down"/"up" line, else empty
    bool down = false;
};

std::optional<std::vector<Line>> readReplay(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    std::vector<Line> lines;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        Line l;
        std::string first, what;
        if (!(words >> first)) continue;
        char* end = nullptr;
        const long long frame = std::strtoll(first.c_str(), &end, 10);
        if (end == first.c_str() || *end != '\0' || frame < 1) {
            error = path + ":" + std::to_string(n) + ": expected a frame";
            return std::nullopt;
        }
        l.frame = frame;
        std::getline(words, l.rest);
        std::istringstream rest(l.rest);
        std::string key, extra;
        if (rest >> what >> key && !(rest >> extra) && (what == "down" || what == "up")) {
            l.key = key;
            l.down = what == "down";
        }
        lines.push_back(l);
    }
    return lines;
}

// Moves every key change with a frame in [from, to] by up to ±k frames. A key's changes keep
// their order and each press lasts at least a frame; nothing moves to `from` or before.
std::vector<Line> slipped(const std::vector<Line>& lines, long long from, long long to, int k, Rng& rng) {
    std::vector<Line> out = lines;
    std::map<std::string, std::vector<std::size_t>> byKey;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!out[i].key.empty()) byKey[out[i].key].push_back(i);
    for (auto& [key, at] : byKey) {
        for (std::size_t j = 0; j < at.size(); ++j) {
            Line& l = out[at[j]];
            if (l.frame < from || l.frame > to) continue;
            const long long lo = std::max(from, j > 0 ? out[at[j - 1]].frame + 1 : from);
            const long long hi = j + 1 < at.size() ? lines[at[j + 1]].frame - 1 : l.frame + k;
            const long long moved = l.frame + rng.between(-k, k);
            if (lo <= hi) l.frame = std::clamp(moved, lo, hi);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Line& a, const Line& b) { return a.frame < b.frame; });
    return out;
}

std::string scriptText(const std::vector<Line>& lines, long long after) {
    std::string text;
    for (const Line& l : lines)
        if (l.frame > after) text += std::to_string(l.frame) + l.rest + "\n";
    return text;
}

long long lastFrame(const std::vector<Line>& lines) {
    long long last = 0;
    for (const Line& l : lines) last = std::max(last, l.frame);
    return last;
}

// ---- the game ----

bool won(Game& g) { return g.rt.first(levelKinds(g).win) != nullptr || g.rt.first(shipKinds(g).player_fade) != nullptr; }

bool lethalAt(Game& g, const Entity& ship, double x, double y) {
    return g.rt.touchingAt(ship, x, y, hazardKinds(g).wall) || g.rt.touchingAt(ship, x, y, hazardKinds(g).bullet);
}

// The least distance the ship could be moved, in any direction, before it touched something lethal.
double clearance(Game& g, const Entity& ship) {
    for (double r = kClearStep; r <= kClearMax; r += kClearStep)
        for (int d = 0; d < kClearDirections; ++d) {
            const double a = 2 * kPi * d / kClearDirections;
            if (lethalAt(g, ship, ship.x + r * std::cos(a), ship.y + r * std::sin(a))) return r - kClearStep;
        }
    return kClearMax;
}

bool isHazard(Game& g, const Entity& e) {
    return (e.kind != hazardKinds(g).wall && g.kinds.isA(e.kind, hazardKinds(g).wall)) || g.kinds.isA(e.kind, hazardKinds(g).turretBarrel);
}

struct Run {
    std::unique_ptr<Session> session;
    std::filesystem::path saveDir;
    ~Run() {
        session.reset();
        std::error_code ec;
        if (!saveDir.empty()) std::filesystem::remove_all(saveDir, ec);
    }
};

bool openRun(Run& run, const std::string& room, const std::string& seed, std::string& error) {
    run.saveDir = std::filesystem::temp_directory_path() / ("orbivane-difficulty-" + std::to_string(getpid()));
    std::vector<std::string> cl = {"--headless", "--frames",  "0",    "--room",     room,
                                   "--set",      "gameMode=unlimited", "--seed",    seed,
                                   "--save-dir", run.saveDir.string()};
    auto options = orb::parseCommandLine(cl, error);
    run.session = options ? Session::create(*options, error) : nullptr;
    if (!run.session) return false;
    run.session->game().canvas.setRasterize(false);
    return true;
}

bool useScript(Session& s, const std::string& text, std::string& error) {
    auto script = orb::InputScript::parse(text, "trial", error);
    if (!script) return false;
    s.setScript(std::move(*script));
    return true;
}

// ---- trials in forked copies of the running game ----

// Runs each trial in a child forked from the game as it is now; a trial answers 1 when it
// held, 0 when it did not (and a child that fails to answer counts as 0).
std::vector<int> forked(const std::vector<std::function<int()>>& trials, int jobs) {
    return orb::tools::forkedAnswers<int>(trials.size(), jobs, [&trials](std::size_t i) { return trials[i](); }, 0,
                                     "difficulty");
}

// Plays on until `until` or the win; 1 when the ship has not died.
int livesUntil(Session& s, long long until) {
    Game& g = s.game();
    const double deaths = g.g.deaths;
    while (s.framesRun() < until && !won(g)) {
        s.frame();
        if (g.g.deaths > deaths) return 0;
    }
    return 1;
}

struct Options {
    std::vector<std::string> rooms;
    int trials = kDefaultTrials, jobs = 4;
    std::string seed = "1";
    double minSlip = -1, minStart = -1;
    bool points = false;  // print every checkpoint's share
};

struct Row {
    long long wonAt = -1;
    double route = 0, clear = kClearMax, tight = 0;
    int hazards = 0;
    double local2 = 0, local4 = 0, opening = 0;
    double worst = -1, worstX = 0, worstY = 0;  // the checkpoint whose ±2 slips die most
    long long worstFrame = 0;
};

double share(const std::vector<int>& answers) {
    if (answers.empty()) return 0;
    long long n = 0;
    for (int a : answers) n += a;
    return 100.0 * double(n) / double(answers.size());
}

// The stored replay played as it is: the route, its clearance and hazards, and the local slips
// tried from checkpoints along it.
bool measureRoute(const std::string& room, const std::vector<Line>& replay, const Options& o, Row& row,
                  std::string& error) {
    Run run;
    if (!openRun(run, room, o.seed, error) || !useScript(*run.session, scriptText(replay, 0), error)) return false;
    Session& s = *run.session;
    Game& g = s.game();
    const long long end = lastFrame(replay) + kAfterLastInput;
    // First the frame of the win, which no slip trial runs past: after it the replay has
    // nothing left to say.
    const long long wonAt = forked({[&s, &g, end] {
                                       while (s.framesRun() < end && !won(g)) s.frame();
                                       return won(g) ? int(s.framesRun()) : int(end);
                                   }},
                                   1)[0];
    // Checkpoints spread evenly over the replay; trials split among them.
    const int checkpoints = std::max(1, std::min(o.trials / 8, 40));
    const int perCheckpoint = std::max(1, o.trials / checkpoints);
    const long long last = std::max(2LL, lastFrame(replay) - kSlipWindow);
    std::vector<int> local2, local4;
    std::set<int> passed;
    long long flying = 0, tightFrames = 0;
    double px = 0, py = 0;
    bool placed = false;
    int nextCheckpoint = 0;
    Rng rng(nameHash(room) ^ std::uint64_t(std::atoll(o.seed.c_str())));
    while (s.framesRun() < end && !won(g)) {
        const long long at = 1 + (last - 1) * nextCheckpoint / checkpoints;
        if (nextCheckpoint < checkpoints && s.framesRun() >= at) {
            ++nextCheckpoint;
            for (int k : {2, 4}) {
                std::vector<std::function<int()>> trials;
                for (int t = 0; t < perCheckpoint; ++t) {
                    const long long from = s.framesRun() + 1, to = s.framesRun() + kSlipWindow;
                    auto lines = slipped(replay, from, to, k, rng);
                    trials.push_back([&s, lines, from, to, wonAt] {
                        std::string err;
                        if (!useScript(s, scriptText(lines, from - 1), err)) return 0;
                        return livesUntil(s, std::min(to + kSlipHorizon, wonAt));
                    });
                }
                auto answers = forked(trials, o.jobs);
                if (k == 2 && o.points) {
                    const Entity* ship = g.rt.first(shipKinds(g).player);
                    std::fprintf(stderr, "%s: frame %lld at %.0f,%.0f: %.0f %% of ±2 slips survive\n", room.c_str(),
                                 s.framesRun(), ship ? ship->x : 0, ship ? ship->y : 0, share(answers));
                }
                if (k == 2 && (row.worst < 0 || share(answers) < row.worst)) {
                    row.worst = share(answers);
                    const Entity* ship = g.rt.first(shipKinds(g).player);
                    row.worstX = ship ? ship->x : 0;
                    row.worstY = ship ? ship->y : 0;
                    row.worstFrame = s.framesRun();
                }
                (k == 2 ? local2 : local4).insert((k == 2 ? local2 : local4).end(), answers.begin(), answers.end());
            }
        }
        const double deaths = g.g.deaths;
        s.frame();
        if (g.g.deaths > deaths) {
            error = "the replay dies at frame " + std::to_string(s.framesRun());
            return false;
        }
        Entity* ship = g.rt.first(shipKinds(g).player);
        if (!ship || won(g)) continue;
        if (placed) row.route += std::hypot(ship->x - px, ship->y - py);
        px = ship->x;
        py = ship->y;
        placed = true;
        ++flying;
        const double c = clearance(g, *ship);
        row.clear = std::min(row.clear, c);
        if (c < kTight) ++tightFrames;
        const orb::Box shipBox = g.rt.boundingBox(*ship);
        for (const auto& e : g.rt.entities())
            if (e->active && !e->removed && isHazard(g, *e) &&
                orb::boxGap(shipBox, g.rt.boundingBox(*e)) < kNearHazard)
                passed.insert(e->id);
    }
    if (!won(g)) {
        error = "the replay does not win";
        return false;
    }
    row.wonAt = s.framesRun();
    row.hazards = int(passed.size());
    row.tight = flying ? 100.0 * double(tightFrames) / double(flying) : 0;
    row.local2 = share(local2);
    row.local4 = share(local4);
    return true;
}

// The whole replay with every key change jittered by ±1 frame: the share still alive (or
// through) after the first five seconds.
bool measureOpening(const std::string& room, const std::vector<Line>& replay, const Options& o, Row& row,
                    std::string& error) {
    const long long until = std::min(kOpening, row.wonAt);
    Run run;
    if (!openRun(run, room, o.seed, error)) return false;
    Session& s = *run.session;
    Rng rng(nameHash(room) ^ (std::uint64_t(std::atoll(o.seed.c_str())) << 1) ^ 0x5eedull);
    std::vector<std::function<int()>> trials;
    for (int t = 0; t < o.trials; ++t) {
        auto lines = slipped(replay, 1, lastFrame(replay), 1, rng);
        trials.push_back([&s, lines, until] {
            std::string err;
            return useScript(s, scriptText(lines, 0), err) ? livesUntil(s, until) : 0;
        });
    }
    row.opening = share(forked(trials, o.jobs));
    return true;
}

std::optional<Options> parseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--points") {
            o.points = true;
            continue;
        }
        if (a.rfind("--", 0) != 0) {
            o.rooms.push_back(a);
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const std::string v = argv[++i];
        char* end = nullptr;
        const double n = std::strtod(v.c_str(), &end);
        const bool number = end != v.c_str() && *end == '\0' && std::isfinite(n);
        if (a == "--seed") o.seed = v;
        else if (!number) return std::nullopt;
        else if (a == "--trials" && n >= 8 && n <= 100000) o.trials = int(n);
        else if (a == "--jobs" && n >= 1 && n <= 256) o.jobs = int(n);
        else if (a == "--min-slip" && n >= 0 && n <= 100) o.minSlip = n;
        else if (a == "--min-start" && n >= 0 && n <= 100) o.minStart = n;
        else return std::nullopt;
    }
    if (o.rooms.empty()) o.rooms = orb::tools::levelRooms();
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    auto o = parseArgs(argc, argv);
    if (!o) {
        std::fprintf(stderr,
                     "usage: difficulty [ROOM...] [--trials N (8..)] [--jobs N] [--seed N] [--min-slip P] "
                     "[--min-start P] [--points]\n");
        return 2;
    }
    return orb::tools::printRoomTable(
        "difficulty",
        "| Room | frames | route px | hazards | clear px | tight % | slip±2 % | slip±4 % | start±1 % | worst slip±2 |\n"
        "|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n",
        o->rooms, [&](const std::string& room, std::string& why) {
            const std::string path = std::string(ORBIVANE_DATA_DIR) + "/replays/" + room + ".input";
            auto replay = readReplay(path, why);
            Row row;
            if (!replay || !measureRoute(room, *replay, *o, row, why) || !measureOpening(room, *replay, *o, row, why))
                return orb::tools::RoomOutcome::failed;
            std::printf("| `%s` | %lld | %.0f | %d | %.0f | %.1f | %.0f | %.0f | %.0f | %.0f %% at frame %lld, %.0f,%.0f |\n",
                        room.c_str(), row.wonAt, row.route, row.hazards, row.clear, row.tight, row.local2, row.local4,
                        row.opening, row.worst, row.worstFrame, row.worstX, row.worstY);
            if ((o->minSlip < 0 || row.local2 >= o->minSlip) && (o->minStart < 0 || row.opening >= o->minStart))
                return orb::tools::RoomOutcome::measured;
            char text[96];
            std::snprintf(text, sizeof text, "less forgiving than asked (slip±2 %.0f%%, start±1 %.0f%%)", row.local2,
                          row.opening);
            why = text;
            return orb::tools::RoomOutcome::belowBound;
        });
}
