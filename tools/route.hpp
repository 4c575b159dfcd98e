#pragma once
// A route stored beside a layout (data/replays/NAME.waypoints), the plain controller that
// steers the ship along it, and the key changes that carry its commands into the game:
// shared by the replay maker, which searches its way along the route, and the simulated new
// players, who fly it as a person would.
//
// Route file, one step a line ('#' starts a comment):
//   go X Y [R]       fly to within R px (default 14) of (X, Y)
//   pickup X Y       fly through the pickup at (X, Y) until it is taken
//   speed V          top speed of the approach from here on, px per frame (default 2.5)
//   ride N           from here on hold thrust without a break for N frames, steering round
//                    the go points up to "end" in a loop; then the route goes on after "end"
//   end              closes a ride loop
// Pickups the route does not name are flown to last, nearest first.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/session.hpp"
#include "game/core/game.hpp"
#include "game/ship/ship_fields.hpp"
#include "platform/input_script.hpp"
#include "game/level/level_kinds.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb::tools {

using orb::Entity;
using orb::Game;
using orb::Session;

constexpr double kDefaultRadius = 14;   // px: a go point counts as reached this close
constexpr double kDefaultSpeed = 2.5;   // px per frame
constexpr double kGain = 0.07;          // wanted speed per px of distance, 1 / frames
constexpr double kThroughSpeed = 1.5;   // px per frame: pickups are flown through, not hovered at
constexpr double kAimCone = 50;         // degrees: thrust only when the nose points this close to the wish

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

inline std::optional<std::vector<Step>> parseRoute(const std::string& text, const std::string& file, std::string& error) {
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

inline double wrap180(double a) {
    a = std::fmod(a, 360.0);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

constexpr double kPi = 3.14159265358979323846;

inline Entity* ship(Game& g) { return g.rt.first(shipKinds(g).player); }

inline bool won(Game& g) { return g.rt.first(levelKinds(g).win) != nullptr || g.rt.first(shipKinds(g).player_fade) != nullptr; }

inline bool pickupAt(Game& g, double x, double y) {
    bool found = false;
    g.rt.forEach(levelKinds(g).collectible, [&](Entity& e) {
        if (std::hypot(e.x - x, e.y - y) < 2) found = true;
    });
    return found;
}

// What the controller needs to know of the ship: where it is and how it moves.
struct ShipMotion {
    double x = 0, y = 0;
    double direction = 90;  // degrees, 90 is up
    double speed = 0;       // thrust speed along the nose, px per frame
    double vspd = 0;        // the fall, px per frame
    double turnSpeedFinal = 0;
};

inline ShipMotion motionOf(Entity& e) {
    const auto& f = e.fieldsOf<orb::ShipFields>();
    return {e.x, e.y, e.direction, e.speed, f.vspd, f.turnSpeedFinal};
}

// The controller: the thrust and turn that bring the ship's motion toward the motion that
// carries it to (tx, ty) at no more than `vmax`. The ship moves by its thrust speed along its
// nose plus its fall, so the nose is pointed along the wanted motion minus the fall.
inline Command steer(const ShipMotion& m, double tx, double ty, double vmax, bool forceThrust, double vmin = 0) {
    Command c;
    const double dx = tx - m.x, dy = ty - m.y, dist = std::hypot(dx, dy);
    const double want = std::max(std::min(vmax, dist * kGain), std::min(vmin, vmax));
    double wx = dist > 0 ? dx / dist * want : 0, wy = dist > 0 ? dy / dist * want : 0;
    wy -= m.vspd;
    // When the fall alone is not yet fast enough, let it grow rather than thrust downward.
    if (wy > 0 && !forceThrust) wy = 0;
    const double need = std::hypot(wx, wy);
    const double head = need > 1e-9 ? std::atan2(-wy, wx) * 180 / kPi : 90;
    const double diff = wrap180(head - m.direction);
    const double rate = std::min(std::fabs(m.turnSpeedFinal) + 0.8, 3.0);
    if (diff > rate * 0.5) c.turn = 1;
    if (diff < -rate * 0.5) c.turn = -1;
    c.thrust = forceThrust || (std::fabs(diff) < kAimCone && need > m.speed * std::cos(diff * kPi / 180) + 0.05);
    return c;
}

// The controller on the ship in the game; no command while there is no ship.
inline Command steer(Game& g, double tx, double ty, double vmax, bool forceThrust, double vmin = 0) {
    Entity* e = ship(g);
    return e ? steer(motionOf(*e), tx, ty, vmax, forceThrust, vmin) : Command{};
}

// Keys held now; each change becomes a line of the replay.
struct Keys {
    bool thrust = false, left = false, right = false;
};

inline void apply(Session& s, Keys& held, const Command& c, std::string* log) {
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
inline Target currentTarget(Game& g, const std::vector<Step>& route, const Progress& p) {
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
    g.rt.forEach(levelKinds(g).collectible, [&](Entity& c) {
        double d = e ? std::hypot(c.x - e->x, c.y - e->y) : 0;
        if (d < best) {
            best = d;
            t = {c.x, c.y, route.empty() ? kDefaultSpeed : route.back().speed, false, false, kThroughSpeed};
        }
    });
    return t;
}

// Moves past every step that is done now.
inline void advance(Game& g, const std::vector<Step>& route, Progress& p) {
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

}  // namespace orb::tools
