// `bestGhost`: the entity that follows the hidden run of the level's stored best and draws its
// ship. It reads the live run only (its run clock and where its ship is) and writes nothing of
// it: no globals, no random draws, no sounds, no store calls. So the live run goes exactly as
// it would without a ghost; only this entity itself differs, and the state hash leaves it out.
//
// The two runs are lined up by the run clock, which starts on the first thrust: the hidden run
// waits at the start point (or catches up) until both clocks have started, then moves one frame
// per live frame. Frames in which either run is paused are not on either clock, so a pause in
// the stored run is played through at once and a pause in the live one holds the ghost.
#include "game/speedrun/best_ghost.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/math.hpp"
#include "base/colour.hpp"
#include "game/core/game.hpp"
#include "game/core/game_modes.hpp"
#include "game/core/settings.hpp"
#include "game/core/bindings.hpp"
#include "game/speedrun/speedrun_kinds.hpp"

namespace orb {

namespace {

constexpr int kGhostDepth = 2;                 // behind the ship (0), in front of its exhaust (5)
constexpr double kGhostAlpha = 0.6;            // opacity at a distance from the live ship
constexpr double kFadeNear = 6, kFadeFar = 56;  // px between the ships: gone at near, full at far
constexpr std::uint32_t kGhostTint = 0xA8DCFF;  // a pale blue, 0xRRGGBB
constexpr int kToggleKey = key::letter('G');
// A stored run paused for a long time is played through over several frames, not in one: a
// live frame pays for at most this many frames of the hidden run (2 s of it), whatever the
// stored run does.
constexpr int kMaxCatchUpFrames = 120;

struct BestGhostFields : FieldsBase {
    std::unique_ptr<GhostRun> run;  // null without a stored best, and once it has left the room
    double hasBest = 0;   // a stored best was found for this level
    double shown = 1;     // the player's choice (config.cfg "ghost")
    double visible = 0;   // its ship is drawn this frame
    double ghostClock = 0;   // the hidden run's clock, frames
    double ghostFrames = 0;  // frames the hidden run has gone through
    double diverged = 0;     // the hidden run stopped matching the stored one and was dropped
    void visit(FieldVisitor& v) override {
        v.real("hasBest", hasBest);
        v.real("shown", shown);
        v.real("visible", visible);
        v.real("ghostClock", ghostClock);
        v.real("ghostFrames", ghostFrames);
        v.real("diverged", diverged);
    }
};

void follow(Game& game, GhostRun& run) {
    const double live = game.g.timeCounter;
    // Once either run has won, the other no longer sets the pace: the ghost plays on.
    if (!run.running() || game.rt.exists(speedrunKinds(game).met.player_fade)) {
        run.frame();
        return;
    }
    if (live == 0 && run.runClock() == 0) {
        run.frame();  // both wait at the start point
        return;
    }
    const double target = std::max(live, 1.0);
    for (int n = 0; n < kMaxCatchUpFrames && run.running() && run.runClock() < target; ++n) run.frame();
}

// Opacity by the distance to the live ship: the ghost gives way where the player flies.
double fadedAlpha(Game& game, const Entity& e) {
    const Entity* ship = game.rt.first(speedrunKinds(game).met.player);
    if (!ship) return kGhostAlpha;
    const double d = pointDistance(e.x, e.y, ship->x, ship->y);
    return kGhostAlpha * std::clamp((d - kFadeNear) / (kFadeFar - kFadeNear), 0.0, 1.0);
}

void place(Game& game, Entity& e, BestGhostFields& f) {
    GhostShip ship;
    f.visible = 0;
    if (!f.run || !f.run->ship(ship)) return;
    e.x = ship.x;
    e.y = ship.y;
    e.angle = ship.angle;
    e.xscale = ship.xscale;
    e.yscale = ship.yscale;
    e.sprite = ship.sprite;
    e.alpha = fadedAlpha(game, e) * ship.alpha;
    f.visible = f.shown != 0 && ship.sprite ? 1 : 0;
}

void bestGhostCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<BestGhostFields>();
    e.tint = hexColor(kGhostTint);
    e.alpha = 0;
    f.shown = readOption(game, Option::ghost) != 0 ? 1 : 0;
    if (game.makeGhost) f.run = game.makeGhost(game);
    f.hasBest = f.run ? 1 : 0;
    if (!f.run) return;
    // Its first frame is the start-up room, which hands over to the level at its end, as the
    // live game has just entered it.
    f.run->frame();
    f.ghostFrames = double(f.run->framesRun());
    place(game, e, f);
}

// keyConfig.cfg may bind the key to turning or slow motion; then it steers and nothing else.
bool toggleKeyIsFree(const GameGlobals& g) { return !keyIsBound(g, kToggleKey); }

void bestGhostStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<BestGhostFields>();
    if (f.hasBest == 0) return;  // nothing to show or hide
    if (!game.input().pressed(kToggleKey) || !toggleKeyIsFree(game.g)) return;
    f.shown = f.shown != 0 ? 0 : 1;
    writeOption(game, Option::ghost, f.shown);
}

void bestGhostEndStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<BestGhostFields>();
    if (!f.run) return;
    follow(game, *f.run);
    f.ghostClock = f.run->runClock();
    f.ghostFrames = double(f.run->framesRun());
    if (f.run->diverged()) f.diverged = 1;
    // A run that no longer is the stored one shows nothing; one that has left the level is over.
    if (f.diverged == 0) place(game, e, f);
    if (f.diverged != 0 || !f.run->inRoom()) {
        if (f.diverged != 0) f.visible = 0;
        f.run.reset();
    }
}

void bestGhostDraw(Game& game, Entity& e) {
    const auto& f = e.fieldsOf<BestGhostFields>();
    if (f.visible == 0 || !e.sprite || e.alpha <= 0) return;
    game.canvas.drawSprite(*e.sprite, 0,
                           {std::floor(e.x), std::floor(e.y), e.xscale, e.yscale, e.angle, e.tint, e.alpha});
}

}  // namespace

void bestGhostRoomCreation(Game& game) {
    const ModeRules& rules = modeRules(game.g);
    if (rules.mode != GameMode::solo || rules.solo != SoloMode::solospeedrun) return;
    game.rt.create(speedrunKinds(game).bestGhost, 0, 0, kGhostDepth);
}

void registerBestGhost(Game& game) {
    KindInfo k;
    k.name = "bestGhost";
    k.depth = kGhostDepth;
    k.placeable = false;  // made by the level room of a timed attempt, never placed
    k.decoration = true;  // no rule reads it: the gameplay state hash leaves it out
    k.create = bestGhostCreate;
    k.step = bestGhostStep;
    k.endStep = bestGhostEndStep;
    k.draw = bestGhostDraw;
    game.kindSets.edit<SpeedrunKinds>().bestGhost = game.kinds.add(k);
}

}  // namespace orb
