// Simulated new players: seeded players with a person's limits fly each level room in the
// deterministic headless game, toward the route stored beside the layout
// (data/replays/NAME.waypoints), and go on after every death until they win or their time is
// up. The table says how a newcomer fares: who wins with no death at all, how many deaths a
// win costs, who gives up, and where and by what they die most.
//
//   novice [NAME...] [--players N] [--jobs N] [--seed N] [--minutes M] [--with-secrets]
//          [--min-first-try P] [--room-file FILE]...
//
// What a player is (all of it seeded per player, so the table is the same on every run):
//   - they see the game a reaction time late (12 to 18 frames): the ship as it was, and of
//     the things that kill only those that were in the view then (in the dark room, only
//     those near the ship), where they were then; they
//     guess where the ship is now from what they pressed since, as a person feels their own
//     hands; of what moves they expect it to go on as it was seen to go (a bar to keep
//     turning, a shuttle or a bullet to keep its way), never that it turns back or fires;
//   - every few frames they choose what to press: the plain controller of the route toward
//     the next waypoint, unless, played forward in their head for the next 45 frames against
//     what they saw, it flies into something; then the press, or the hover in place, that
//     keeps clear and comes closest;
//   - their fingers slip: each press starts and ends up to a few frames late, so it is held
//     a little too long or too short, and they find out a reaction time later;
//   - they know the way (the route's waypoints, as the pickup pointer shows the next pickup),
//     not the secret pickups: a route's go points on a secret are left out unless
//     --with-secrets is given;
//   - after a death they fly on from the start (the pickups taken stay taken) until the level
//     is won or the time limit (3 minutes of game time) is reached.
//
// Columns: players; first try (share who win with no death); won (share who win within the
// limit); median deaths of the winners; median time of the winners' wins; the places where
// most deaths happen (64 px squares, with what killed there); unseen, the share of deaths by
// something that was not in the view a reaction time before; and "by luck" where almost no
// one wins on a first try and one place (a square and its neighbours) takes a large share of
// the deaths: there a newcomer gets through only when the timing happens to fall right.
// --min-first-try P makes it a check: exit status 1 when a room's first-try share is below P.
// Each player runs in a forked copy of the game, --jobs at a time.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/collision.hpp"
#include "platform/atomic_file.hpp"
#include "forked_trials.hpp"
#include "level_rooms.hpp"
#include "room_table.hpp"
#include "route.hpp"
#include "seeded_rng.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace {

using namespace orb::tools;
using orb::Box;
using orb::Placement;


constexpr int kReactionMin = 12, kReactionMax = 18;  // frames from what the view shows to a press
constexpr int kSlipMin = 2, kSlipMax = 6;            // frames a press may start or end late, at most
constexpr int kDecideFrames = 4;                     // frames between choices
constexpr int kForesight = 45;                       // frames a player plays forward in their head
constexpr int kDodgeFrames = 10;                     // frames of a dodging press before steering again
constexpr double kRoom = 6;                          // px a player keeps between the ship and what moves
constexpr double kDarkSight = 60;  // px: in the dark room a ball has warmed a third of the way to its colour this near
constexpr double kAside = 32;                        // px: how far to one side of a waypoint a player may aim
constexpr double kDefaultMinutes = 3;
constexpr int kDefaultPlayers = 32;
constexpr double kSecretNear = 20;   // px: a go point this close to a secret pickup is the detour to it
constexpr double kPlaceSize = 64;    // px: deaths are counted in squares of this size
constexpr double kLuckFirstTry = 10;  // %: at most this share winning on a first try ...
constexpr double kLuckOnePlace = 40;  // %: ... while one place takes at least this share of deaths
constexpr int kKeptDeaths = 200;      // deaths a player reports with place and cause
constexpr int kHistory = 64;          // frames of what was seen and pressed that are kept
constexpr int kMotionLook = 6;        // frames between the two looks that tell how a thing moves
constexpr long long kTraceEvery = 120;  // frames between the lines NOVICE_VERBOSE prints of the flight
constexpr double kTakenRadius = 24;   // px: the place of a pickup taken before counts as passed this close

const Command kPresses[] = {{false, 0}, {false, 1}, {false, -1}, {true, 0}, {true, 1}, {true, -1}};

// ---- what a player is ----

struct Player {
    int reaction = kReactionMin;  // frames
    int slip = kSlipMin;          // frames a press's start or end may come late
    Rng rng{1};
};

Player playerFor(const std::string& room, std::uint64_t seed, std::size_t index) {
    Player p;
    p.rng = Rng(nameHash(room) ^ (seed * 0x51ED27ull) ^ (std::uint64_t(index) * 0x2545F4914F6CDD1Dull));
    p.reaction = int(p.rng.between(kReactionMin, kReactionMax));
    p.slip = int(p.rng.between(kSlipMin, kSlipMax));
    return p;
}

// ---- what the view showed ----

struct Seen {
    int id = 0;
    Placement at{};
    Box box{};
};

enum class ShipSeen { none, waiting, flying };

struct Sight {
    ShipSeen ship = ShipSeen::none;
    ShipMotion motion;
    std::vector<Seen> lethal;  // walls and bullets in the view, where they stood
};

bool overlaps(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Sight look(Game& g) {
    Sight s;
    if (Entity* e = ship(g)) {
        s.ship = e->fieldsOf<orb::ShipFields>().playState == orb::PlayState::startMode ? ShipSeen::waiting
                                                                                      : ShipSeen::flying;
        s.motion = motionOf(*e);
    }
    const Box view{g.rt.viewX, g.rt.viewY, g.rt.viewX + g.rt.viewWidth, g.rt.viewY + g.rt.viewHeight};
    // In the dark room only what is near the ship shows.
    const Entity* e = ship(g);
    const bool dark = solidsHide(g.rt.currentRoomName());
    const Box shipBox = e ? g.rt.boundingBox(*e) : Box{};
    auto see = [&](Entity& o) {
        const Placement at = orb::placementOf(o, g.kinds[o.kind].maskIgnoresAngle);
        const Box box = orb::maskBox(o, at);
        if (box.empty() || !overlaps(box, view)) return;
        if (dark && (!e || orb::boxGap(box, shipBox) > kDarkSight)) return;
        s.lethal.push_back({o.id, at, box});
    };
    g.rt.forEach(hazardKinds(g).wall, see);
    g.rt.forEach(hazardKinds(g).bullet, see);
    return s;
}

// ---- the flight as the player imagines it ----

struct Imagined {
    bool waiting = false;
    ShipMotion m;
};

// One frame of the flight rules, as a player who knows them by feel expects it.
void imagineFrame(Imagined& s, const Command& c, bool thrustBefore, double startX, double startY) {
    ShipMotion& m = s.m;
    if (s.waiting) {
        m = {startX, startY, 90, 0, 0, 0};
        if (!c.thrust || thrustBefore) return;
        s.waiting = false;
    }
    m.vspd += 0.1;
    if (c.thrust) {
        m.speed += 0.5;
        m.vspd -= 0.2;
    } else {
        m.speed -= 0.1;
    }
    if (c.turn > 0) m.turnSpeedFinal += 0.8;
    else if (c.turn < 0) m.turnSpeedFinal -= 0.8;
    else m.turnSpeedFinal = 0;
    m.turnSpeedFinal = std::clamp(m.turnSpeedFinal, -3.0, 3.0);
    m.direction += m.turnSpeedFinal;
    m.speed = std::clamp(m.speed, 0.0, 5.0);
    m.vspd = std::clamp(m.vspd, 1.0, 5.0);
    m.y += m.vspd;
    m.x += m.speed * std::cos(m.direction * kPi / 180);
    m.y -= m.speed * std::sin(m.direction * kPi / 180);
}

// The things a player saw, matched to the game's entities for their shapes, with how they
// were seen to move: a player expects what moves to go on as it went (a bar to keep turning,
// a bullet to fly straight), not to turn back or to start. What has gone since (a bullet
// that hit a wall) is left out.
struct Danger {
    const Entity* entity;
    Placement at;
    Box box;
    double vx = 0, vy = 0, va = 0;  // px and degrees per frame
    bool moving = false;
};

std::vector<Danger> dangersOf(Game& g, const Sight& sight, const Sight* before, int gap) {
    std::unordered_map<int, const Entity*> byId;
    for (const auto& e : g.rt.entities())
        if (e->active && !e->removed) byId.emplace(e->id, e.get());
    std::unordered_map<int, const Seen*> earlier;
    if (before)
        for (const Seen& s : before->lethal) earlier.emplace(s.id, &s);
    std::vector<Danger> out;
    for (const Seen& s : sight.lethal) {
        auto it = byId.find(s.id);
        if (it == byId.end()) continue;
        Danger d{it->second, s.at, s.box};
        if (auto was = earlier.find(s.id); was != earlier.end()) {
            d.vx = (s.at.x - was->second->at.x) / gap;
            d.vy = (s.at.y - was->second->at.y) / gap;
            d.va = wrap180(s.at.angle - was->second->at.angle) / gap;
            d.moving = d.vx != 0 || d.vy != 0 || d.va != 0;
        }
        out.push_back(d);
    }
    return out;
}

// Whether the imagined ship touches what was seen, `elapsed` frames after it was seen.
bool hits(Game& g, const Entity& shipShape, const ShipMotion& m, const std::vector<Danger>& dangers, int elapsed) {
    const bool fixed = g.kinds[shipShape.kind].maskIgnoresAngle;
    Placement at = orb::placementOf(shipShape, fixed);
    at.x = m.x;
    at.y = m.y;
    if (!fixed) at.angle = m.direction - 90;
    const Box box = orb::maskBox(shipShape, at);
    for (const Danger& d : dangers) {
        if (!d.moving) {
            if (overlaps(box, d.box) && orb::masksOverlap(shipShape, at, *d.entity, d.at)) return true;
            continue;
        }
        // What moves is given room: the ship counts as touching it a few px short of it.
        Placement there = d.at;
        there.x += d.vx * elapsed;
        there.y += d.vy * elapsed;
        there.angle += d.va * elapsed;
        const Box near{box.left - kRoom, box.top - kRoom, box.right + kRoom, box.bottom + kRoom};
        if (!overlaps(near, orb::maskBox(*d.entity, there))) continue;
        for (auto [ox, oy] : {std::pair{0.0, 0.0}, {kRoom, 0.0}, {-kRoom, 0.0}, {0.0, kRoom}, {0.0, -kRoom}}) {
            Placement moved = at;
            moved.x += ox;
            moved.y += oy;
            if (orb::masksOverlap(shipShape, moved, *d.entity, there)) return true;
        }
    }
    return false;
}

// A choice: one of the presses held for a moment, then the route's controller; the
// controller from the start; hovering where the ship is, to let something pass; or the
// controller aimed a little to one side of the waypoint, as a player picks the open side of
// a gap.
constexpr int kSteer = -1, kHover = -2, kLeftOf = -3, kRightOf = -4;
constexpr int kFirstChoice = kRightOf;
struct Choice {
    int press = kSteer;  // kSteer, kHover, kLeftOf, kRightOf or an index into kPresses
};

struct Foresight {
    int clearFrames = 0;  // frames flown before the imagined ship hits something
    double score = 0;     // closer to the target is better
    std::array<Command, kDecideFrames> first{};
};

Foresight foresee(Game& g, const Entity& shipShape, Imagined s, bool thrustBefore, const Target& t,
                  const Choice& c, const std::vector<Danger>& dangers, int seenAgo, double startX, double startY) {
    Foresight f;
    double nearest = 1e18;
    const double holdX = s.m.x, holdY = s.m.y;
    // The side aims: across the line to the waypoint, on either hand.
    const double dist = std::max(1.0, std::hypot(t.x - s.m.x, t.y - s.m.y));
    const double side = c.press == kLeftOf ? kAside : c.press == kRightOf ? -kAside : 0;
    const double aimX = t.x - (t.y - s.m.y) / dist * side, aimY = t.y + (t.x - s.m.x) / dist * side;
    for (int i = 0; i < kForesight; ++i) {
        Command cmd = c.press == kHover ? steer(s.m, holdX, holdY, t.speed, false)
                      : c.press >= 0 && i < kDodgeFrames ? kPresses[c.press]
                                                          : steer(s.m, aimX, aimY, t.speed, t.thrust, t.vmin);
        if (s.waiting) cmd.thrust = !thrustBefore;  // from the start: a fresh press
        if (i < kDecideFrames) f.first[std::size_t(i)] = cmd;
        imagineFrame(s, cmd, thrustBefore, startX, startY);
        thrustBefore = cmd.thrust;
        if (hits(g, shipShape, s.m, dangers, seenAgo + i)) {
            f.clearFrames = i;
            f.score = -1e9 + i;
            return f;
        }
        nearest = std::min(nearest, std::hypot(s.m.x - t.x, s.m.y - t.y));
    }
    f.clearFrames = kForesight;
    f.score = -nearest - 0.25 * std::hypot(s.m.x - t.x, s.m.y - t.y);
    return f;
}

// ---- one player's whole attempt ----

struct Death {
    std::int16_t x = 0, y = 0;
    std::int16_t kind = -1;  // what killed, -1 not known
    bool unseen = false;     // it was not in the view a reaction time before
};

struct Outcome {
    int wonAt = -1;  // frame of the win, -1 when not won within the limit
    int deaths = 0;
    int kept = 0;
    Death death[kKeptDeaths];
};

// The keys as the fingers press them: each change the player means comes up to `slip`
// frames late, in order, so a press may end up a little longer or shorter than meant.
class Fingers {
public:
    Command at(long long frame, const Command& meant, Player& p) {
        schedule(0, meant.thrust, frame, p);
        schedule(1, meant.turn > 0, frame, p);
        schedule(2, meant.turn < 0, frame, p);
        for (auto& k : keys_)
            while (!k.changes.empty() && k.changes.front().first <= frame) {
                k.down = k.changes.front().second;
                k.changes.erase(k.changes.begin());
            }
        Command c;
        c.thrust = keys_[0].down;
        c.turn = keys_[1].down == keys_[2].down ? 0 : (keys_[1].down ? 1 : -1);
        return c;
    }

private:
    struct Key {
        bool meant = false, down = false;
        long long last = 0;  // frame of the last change asked for
        std::vector<std::pair<long long, bool>> changes;
    };
    void schedule(int key, bool meant, long long frame, Player& p) {
        Key& k = keys_[std::size_t(key)];
        if (k.meant == meant) return;
        k.meant = meant;
        k.last = std::max(k.last + 1, frame + p.rng.between(0, p.slip));
        k.changes.emplace_back(k.last, meant);
    }
    std::array<Key, 3> keys_;
};

// After a death the player flies the route again from its start, the way they came: its go
// points lead out of the start, and the places of the pickups already taken are passed
// through as go points.
std::vector<Step> routeAgain(Game& g, const std::vector<Step>& route, Progress& p) {
    std::vector<Step> again = route;
    for (Step& s : again)
        if (s.kind == StepKind::Pickup && !pickupAt(g, s.x, s.y)) {
            s.kind = StepKind::Go;
            s.radius = kTakenRadius;
        }
    p.step = 0;
    p.loopAt = 0;
    return again;
}

// What killed the ship: what it touched where it stood last, or else the nearest lethal thing
// (a hazard that moved into it in the frame of the death).
struct Killer {
    orb::KindId kind = orb::kNoKind;
    int id = -1;
};

Killer killerOf(Game& g, const Box& lastBox, const Killer& touched) {
    if (touched.kind != orb::kNoKind) return touched;
    double best = 1e18;
    Killer k;
    auto consider = [&](Entity& o) {
        const double gap = orb::boxGap(lastBox, g.rt.boundingBox(o));
        if (gap < best) {
            best = gap;
            k = {o.kind, o.id};
        }
    };
    g.rt.forEach(hazardKinds(g).wall, consider);
    g.rt.forEach(hazardKinds(g).bullet, consider);
    return k;
}

// A player's memory and hands through one whole attempt.
struct Attempt {
    std::vector<Step> route;          // the route as flown now
    std::vector<Sight> sights = std::vector<Sight>(kHistory);   // what the view showed, by frame
    std::vector<Command> meant = std::vector<Command>(kHistory);  // what the player meant to press, by frame
    Fingers fingers;
    Keys held;
    Progress progress;
    long long first = 0;  // the frame the attempt began after
    std::array<Command, kDecideFrames> plan{};
    int planAt = kDecideFrames;
    Box lastBox{};  // the ship's box at the end of the last frame it lived
    Killer touched;  // what it touched there
};

// What the player means to press in the frame after `now`: the next press of the plan, and
// a new plan every few frames, from what the view showed a reaction time ago.
Command choose(Game& g, Attempt& a, const Player& player, long long now) {
    const long long seenAt = std::max(a.first, now + 1 - player.reaction);
    const Sight& sight = a.sights[std::size_t(seenAt % kHistory)];
    Entity* live = ship(g);
    if (sight.ship == ShipSeen::none || !live) {
        a.planAt = kDecideFrames;  // no ship to fly: hands off, and a fresh look once there is
        return {};
    }
    if (a.planAt < kDecideFrames) return a.plan[std::size_t(a.planAt++)];
    // Where the ship is now, by what was seen and what was pressed since.
    const double startX = g.g.startX, startY = g.g.startY;
    Imagined im{sight.ship == ShipSeen::waiting, sight.motion};
    bool thrustBefore = seenAt > a.first && a.meant[std::size_t(seenAt % kHistory)].thrust;
    for (long long f = seenAt + 1; f <= now; ++f) {
        const Command& c = a.meant[std::size_t(f % kHistory)];
        imagineFrame(im, c, thrustBefore, startX, startY);
        thrustBefore = c.thrust;
    }
    const Target t = currentTarget(g, a.route, a.progress);
    const long long beforeAt = seenAt - kMotionLook;
    const auto dangers = dangersOf(g, sight, beforeAt >= a.first ? &a.sights[std::size_t(beforeAt % kHistory)] : nullptr,
                                   kMotionLook);
    const int seenAgo = int(now + 1 - seenAt);
    Foresight best = foresee(g, *live, im, thrustBefore, t, Choice{kSteer}, dangers, seenAgo, startX, startY);
    if (best.clearFrames < kForesight) {
        for (int c = kFirstChoice; c < int(std::size(kPresses)); ++c) {
            if (c == kSteer) continue;
            Foresight f = foresee(g, *live, im, thrustBefore, t, Choice{c}, dangers, seenAgo, startX, startY);
            if (f.score > best.score) best = f;
        }
    }
    a.plan = best.first;
    a.planAt = 1;
    return a.plan[0];
}

std::int16_t clampedPixel(double v) { return std::int16_t(std::clamp(std::lround(v), -32768L, 32767L)); }

// Whether what killed was in the view a reaction time before the death: if not, no player
// could have seen it coming.
bool seenInTime(const Attempt& a, const Player& player, long long frame, int id) {
    const Sight& then = a.sights[std::size_t(std::max(a.first, frame - player.reaction) % kHistory)];
    return std::any_of(then.lethal.begin(), then.lethal.end(), [id](const Seen& s) { return s.id == id; });
}

// A death: kept with its place and cause; the route is flown again from the start.
void noteDeath(Game& g, Attempt& a, const Player& player, const std::vector<Step>& route, Outcome& out, bool verbose,
               long long frame) {
    ++out.deaths;
    const Killer killer = killerOf(g, a.lastBox, a.touched);
    const orb::KindId k = killer.kind;
    const bool unseen = killer.id >= 0 && !seenInTime(a, player, frame, killer.id);
    const double x = (a.lastBox.left + a.lastBox.right) / 2, y = (a.lastBox.top + a.lastBox.bottom) / 2;
    if (out.kept < kKeptDeaths)
        out.death[out.kept++] = {clampedPixel(x), clampedPixel(y), std::int16_t(k == orb::kNoKind ? -1 : int(k)),
                                 unseen};
    if (verbose) {
        const Target t = currentTarget(g, a.route, a.progress);
        std::fprintf(stderr, "death %d at frame %lld near %.0f,%.0f by %s%s, flying to %.0f,%.0f (step %zu)\n",
                     out.deaths, frame, x, y, k == orb::kNoKind ? "?" : g.kinds[k].name.c_str(),
                     unseen ? " (not in view in time)" : "", t.x, t.y, a.progress.step);
    }
    a.route = routeAgain(g, route, a.progress);
}

// After a frame: what the ship touches where it stands, the route's progress, and the view.
void watch(Game& g, Attempt& a, long long frame, bool verbose) {
    if (Entity* e = ship(g)) {
        a.lastBox = g.rt.boundingBox(*e);
        Entity* k = g.rt.touching(*e, hazardKinds(g).wall);
        if (!k) k = g.rt.touching(*e, hazardKinds(g).bullet);
        a.touched = k ? Killer{k->kind, k->id} : Killer{};
        advance(g, a.route, a.progress);
    }
    a.sights[std::size_t(frame % kHistory)] = look(g);
    if (verbose && frame % kTraceEvery == 0) {
        const Target t = currentTarget(g, a.route, a.progress);
        const Entity* e = ship(g);
        std::fprintf(stderr, "frame %lld ship %.0f,%.0f target %.0f,%.0f step %zu\n", frame, e ? e->x : 0,
                     e ? e->y : 0, t.x, t.y, a.progress.step);
    }
}

Outcome play(Session& s, const std::vector<Step>& route, Player player, long long limit) {
    Game& g = s.game();
    const bool verbose = std::getenv("NOVICE_VERBOSE") != nullptr;
    Outcome out;
    Attempt a;
    a.route = route;
    a.first = s.framesRun();
    a.sights[std::size_t(a.first % kHistory)] = look(g);
    double deaths = g.g.deaths;
    while (s.framesRun() - a.first < limit) {
        const long long now = s.framesRun();  // frames run; the next is now + 1
        const Command want = choose(g, a, player, now);
        a.meant[std::size_t((now + 1) % kHistory)] = want;
        apply(s, a.held, a.fingers.at(now + 1, want, player), nullptr);
        s.frame();
        if (won(g)) {
            out.wonAt = int(s.framesRun());
            break;
        }
        if (g.g.deaths > deaths) {
            deaths = g.g.deaths;
            noteDeath(g, a, player, route, out, verbose, s.framesRun());
        }
        watch(g, a, s.framesRun(), verbose);
    }
    return out;
}

// ---- the table ----

struct Options {
    std::vector<std::string> rooms;
    int players = kDefaultPlayers, jobs = 4;
    std::uint64_t seed = 1;
    double minutes = kDefaultMinutes;
    bool secrets = false;
    double minFirstTry = -1;
    std::vector<std::string> roomFiles;  // layouts in place of those in data/rooms
};

std::optional<Options> parseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--with-secrets") {
            o.secrets = true;
            continue;
        }
        if (a.rfind("--", 0) != 0) {
            o.rooms.push_back(a);
            continue;
        }
        if (i + 1 >= argc) return std::nullopt;
        const std::string v = argv[++i];
        if (a == "--room-file") {
            o.roomFiles.push_back(v);
            continue;
        }
        char* end = nullptr;
        const double n = std::strtod(v.c_str(), &end);
        if (end == v.c_str() || *end != '\0' || !std::isfinite(n)) return std::nullopt;
        if (a == "--players" && n >= 1 && n <= 10000) o.players = int(n);
        else if (a == "--jobs" && n >= 1 && n <= 256) o.jobs = int(n);
        else if (a == "--seed" && n >= 0 && n <= 1e9 && n == std::floor(n)) o.seed = std::uint64_t(n);
        else if (a == "--minutes" && n > 0 && n <= 60) o.minutes = n;
        else if (a == "--min-first-try" && n >= 0 && n <= 100) o.minFirstTry = n;
        else return std::nullopt;
    }
    if (o.rooms.empty()) o.rooms = orb::tools::levelRooms();
    return o;
}

// The route a new player follows: the stored one, without the detours to secret pickups.
std::vector<Step> plainRoute(Game& g, std::vector<Step> route) {
    std::vector<std::pair<double, double>> secrets;
    g.rt.forEach(hazardKinds(g).secretCollectible, [&](Entity& e) { secrets.emplace_back(e.x, e.y); });
    std::erase_if(route, [&](const Step& s) {
        return s.kind == StepKind::Go && std::any_of(secrets.begin(), secrets.end(), [&](const auto& at) {
                   return std::hypot(at.first - s.x, at.second - s.y) < kSecretNear;
               });
    });
    return route;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Place {
    int count = 0;
    std::map<int, int> byKind;
};

struct Row {
    double firstTry = 0, won = 0, medianDeaths = -1, medianWinSeconds = -1;
    double unseen = 0;  // share of deaths by something not in the view a reaction time before
    std::string places;
    double onePlace = 0, onePlaceX = 0, onePlaceY = 0;  // the largest share of deaths in one place
    bool luck = false;
};

Row summarize(Game& g, const std::vector<Outcome>& outcomes, long long entered) {
    Row row;
    std::vector<double> deaths, times;
    std::map<std::pair<int, int>, Place> places;
    int all = 0;
    for (const Outcome& o : outcomes) {
        if (o.wonAt >= 0) {
            if (o.deaths == 0) row.firstTry += 1;
            row.won += 1;
            deaths.push_back(o.deaths);
            times.push_back(double(o.wonAt - entered) / 60);
        }
        for (int i = 0; i < std::min(o.kept, kKeptDeaths); ++i) {
            const Death& d = o.death[i];
            Place& p = places[{int(std::floor(d.x / kPlaceSize)), int(std::floor(d.y / kPlaceSize))}];
            ++p.count;
            ++p.byKind[d.kind];
            ++all;
            if (d.unseen) row.unseen += 1;
        }
    }
    const double n = double(std::max<std::size_t>(1, outcomes.size()));
    row.firstTry *= 100 / n;
    row.won *= 100 / n;
    row.unseen = all > 0 ? 100 * row.unseen / all : -1;
    row.medianDeaths = median(deaths);
    row.medianWinSeconds = median(times);
    std::vector<std::pair<std::pair<int, int>, Place>> sorted(places.begin(), places.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
    for (std::size_t i = 0; i < std::min<std::size_t>(2, sorted.size()); ++i) {
        const auto& [cell, p] = sorted[i];
        const auto killer = std::max_element(p.byKind.begin(), p.byKind.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
        const std::string what = killer->first >= 0 ? g.kinds[orb::KindId(killer->first)].name : "?";
        char text[160];
        std::snprintf(text, sizeof text, "%s%.0f %% at %.0f,%.0f (`%s`)", i ? "; " : "", 100.0 * p.count / all,
                      (cell.first + 0.5) * kPlaceSize, (cell.second + 0.5) * kPlaceSize, what.c_str());
        row.places += text;
    }
    if (row.places.empty()) row.places = "no deaths";
    // One place: a square with its eight neighbours, so that a ledge cut by a square's edge
    // still counts as one place.
    for (const auto& [cell, p] : places) {
        int near = 0;
        for (const auto& [other, q] : places)
            if (std::abs(other.first - cell.first) <= 1 && std::abs(other.second - cell.second) <= 1) near += q.count;
        if (100.0 * near / all > row.onePlace) {
            row.onePlace = 100.0 * near / all;
            row.onePlaceX = (cell.first + 0.5) * kPlaceSize;
            row.onePlaceY = (cell.second + 0.5) * kPlaceSize;
        }
    }
    row.luck = row.firstTry <= kLuckFirstTry && row.onePlace >= kLuckOnePlace;
    return row;
}

struct ScratchFolder {
    std::filesystem::path path;
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

bool measure(const std::string& room, const Options& o, Row& row, std::string& error) {
    const std::string routePath = std::string(ORBIVANE_DATA_DIR) + "/replays/" + room + ".waypoints";
    const auto text = orb::readWholeFile(routePath);
    if (!text) {
        error = "cannot read '" + routePath + "'";
        return false;
    }
    auto route = parseRoute(*text, routePath, error);
    if (!route) return false;
    const auto saveDir = std::filesystem::temp_directory_path() / ("orbivane-novice-" + std::to_string(getpid()));
    const ScratchFolder scratch{saveDir};  // declared before the session, so removed after it
    std::vector<std::string> cl = {"--headless", "--frames", "0", "--room", room, "--set", "gameMode=unlimited",
                                   "--seed", "1", "--save-dir", saveDir.string()};
    for (const auto& f : o.roomFiles) cl.insert(cl.end(), {"--room-file", f});
    auto options = orb::parseCommandLine(cl, error);
    auto session = options ? Session::create(*options, error) : nullptr;
    if (!session) return false;
    Session& s = *session;
    Game& g = s.game();
    g.canvas.setRasterize(false);
    s.frame();  // the room is entered at the end of the first frame
    if (g.rt.currentRoomName() != room) {
        error = "no such level room";
        return false;
    }
    const std::vector<Step> plain = o.secrets ? *route : plainRoute(g, *route);
    const long long limit = std::llround(o.minutes * 60 * 60);
    const long long entered = s.framesRun();
    Outcome lost;  // the answer of a copy of the game that ended without one
    lost.deaths = -1;
    const std::vector<Outcome> outcomes = forkedAnswers<Outcome>(
        std::size_t(o.players), o.jobs,
        [&](std::size_t i) { return play(s, plain, playerFor(room, o.seed, i), limit); }, lost, "novice");
    const auto failed = std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& x) { return x.deaths < 0; });
    if (failed > 0) {
        error = std::to_string(failed) + " of the players' copies of the game ended without an answer";
        return false;
    }
    row = summarize(g, outcomes, entered);
    return true;
}

std::string figure(double v, const char* format) {
    if (v < 0) return "–";
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string luck(const Row& row) {
    if (!row.luck) return "no";
    char text[96];
    std::snprintf(text, sizeof text, "**yes**: %.0f %% of deaths within 96 px of %.0f,%.0f", row.onePlace,
                  row.onePlaceX, row.onePlaceY);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    auto o = parseArgs(argc, argv);
    if (!o) {
        std::fprintf(stderr,
                     "usage: novice [ROOM...] [--players N] [--jobs N] [--seed N] [--minutes M] [--with-secrets] "
                     "[--min-first-try P] [--room-file FILE]...\n");
        return 2;
    }
    return orb::tools::printRoomTable(
        "novice",
        "| Room | players | first try % | won % | median deaths | median win s | most deaths at | unseen % | by luck |\n"
        "|---|---:|---:|---:|---:|---:|---|---:|---|\n",
        o->rooms, [&](const std::string& room, std::string& why) {
            Row row;
            if (!measure(room, *o, row, why)) return orb::tools::RoomOutcome::failed;
            std::printf("| `%s` | %d | %.0f | %.0f | %s | %s | %s | %s | %s |\n", room.c_str(), o->players,
                        row.firstTry, row.won, figure(row.medianDeaths, "%.1f").c_str(),
                        figure(row.medianWinSeconds, "%.1f").c_str(), row.places.c_str(),
                        figure(row.unseen, "%.0f").c_str(), luck(row).c_str());
            if (o->minFirstTry < 0 || row.firstTry >= o->minFirstTry) return orb::tools::RoomOutcome::measured;
            char text[96];
            std::snprintf(text, sizeof text, "%.0f %% of new players win on a first try, fewer than %.0f %%",
                          row.firstTry, o->minFirstTry);
            why = text;
            return orb::tools::RoomOutcome::belowBound;
        });
}
