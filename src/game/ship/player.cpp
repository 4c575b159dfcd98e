// The ship: waits at the start point until the first thrust, then flies; every frame it
// also checks for the win, hazards and the gate, and places the parallax layers.
#include "game/ship/player.hpp"

#include <cmath>

#include "base/math.hpp"
#include "game/achievements/unlock.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/layers.hpp"
#include "game/core/rooms.hpp"
#include "game/input/rumble.hpp"
#include "game/input/thrust_toggle.hpp"
#include "game/menus/outlined_drawing.hpp"
#include "game/ship/ship_fields.hpp"
#include "game/ship/ships.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {

// Flight, in steps of one frame (1/60 s): speeds in px per frame, their changes in px per
// frame each frame, turning in degrees per frame.
constexpr double kFallAcceleration = 0.1;       // the fall grows by this every frame
constexpr double kFallSpeedMin = 1;             // px/frame: the ship always falls at least this fast
constexpr double kFallSpeedMax = 5;             // px/frame
constexpr double kThrustAcceleration = 0.5;     // forward speed gained each frame thrust is held
constexpr double kThrustSpeedMax = 5;           // px/frame of forward speed
constexpr double kThrustFallReduction = 0.2;    // fall taken away each frame thrust is held
constexpr double kCoastDeceleration = 0.1;      // forward speed lost each frame without thrust
constexpr double kTurnStep = 0.8;               // degrees/frame the turn builds up by each frame
constexpr double kTurnLimit = 3;                // degrees/frame
constexpr double kRideTheCircleFrames = 1800;   // unbroken thrust in level10 (30 s) for its achievement
constexpr int kBlastDepth = 5;                  // the exhaust puffs stand behind the ship

constexpr double kDebugDeaths = 24;        // the L key adds this many deaths per release
constexpr double kEngineReleaseFadeMs = 100;  // the engine dies away when thrust is let go
constexpr int kWinDepth = -9999;
// Parallax factors of the three background layers.
constexpr double kHighlightParallax = 0.25, kMidParallax = 0.5, kBackgroundParallax = 0.75;
// Wrap-around margins, px.
constexpr double kWrapOut = 8, kWrapIn = 6, kFinaleSinkOut = 64, kFinaleSinkBack = 32;

// The loop is started only if it is not already playing; after that just its gain changes. Holding
// thrust sets the gain every frame, which ends the silence left by an earlier release or a pause.
// The sfxEnable test comes last so that it overrides the lines before it.
void engineSound(Game& game, const InputActions& a) {
    AudioService& audio = game.audio();
    if (a.btnThrust_pressed && !audio.isPlaying(snd::engine)) audio.play(snd::engine, true);
    if (a.btnThrust) audio.setGain(snd::engine, game.g.soundVolume);
    if (a.btnThrust_released) audio.fadeGain(snd::engine, 0, kEngineReleaseFadeMs);
    if (game.g.sfxEnable == 0) audio.setGain(snd::engine, 0);
}

void wrapAround(Game& game, Entity& e) {
    const double W = game.rt.roomWidth(), H = game.rt.roomHeight();
    const WrapRule wrap = roomRow(game, game.room()).wrap;
    if (wrap == WrapRule::none) return;
    if (e.x > W + kWrapOut) e.x = -kWrapIn;
    if (e.x < -kWrapOut) e.x = W + kWrapIn;
    if (wrap == WrapRule::sidesAndSink) {
        if (e.y > H + kFinaleSinkOut) {
            e.y = H + kFinaleSinkBack;
            e.direction -= 180;
        }
        return;
    }
    if (e.y > H + kWrapOut) e.y = -kWrapIn;
    if (e.y < -kWrapOut) e.y = H + kWrapIn;
}

void win(Game& game, Entity& e) {
    game.rt.create(shipKinds(game).met.win, 0, 0, kWinDepth);
    game.rt.turnInto(e, shipKinds(game).player_fade, false);
}

bool touchesHazard(Game& game, Entity& e) {
    return game.rt.touching(e, shipKinds(game).met.wall) || game.rt.touching(e, shipKinds(game).met.bullet);
}

// Each layer moves by a share of the view: at viewX 100 the three stand at 25, 50 and 75. The
// closer the share is to 1, the more a layer keeps pace with the view and the farther away it
// looks. Layers the room does not have are skipped.
void parallax(Game& game) {
    const double vx = game.rt.viewX, vy = game.rt.viewY;
    struct L { const char* name; double f; };
    for (L l : {L{kLayerHighlight, kHighlightParallax}, L{kLayerMid, kMidParallax},
                L{kLayerBackground, kBackgroundParallax}}) {
        if (BackgroundLayer* layer = game.rt.layer(l.name)) {
            layer->x = l.f * vx;
            layer->y = l.f * vy;
        }
    }
}

void playerCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ShipFields>();
    f.playState = PlayState::startMode;
    f.vspd = 0;
    f.turnSpeedFinal = 0;
    f.boostAchTimer = 0;
    e.speed = 0;
    e.direction = 90;
    e.sprite = shipImage(game);
    e.frame = 0;
    e.angle = 0;
    e.xscale = e.yscale = 1;
    e.alpha = 1;
    e.depth = 0;
}

void playerStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ShipFields>();
    GameGlobals& g = game.g;
    if (game.input().released(key::letter('L'))) g.deaths += kDebugDeaths;
    input(game, f.act);
    applyThrustMode(game, f.act, f.playState == PlayState::startMode);
    noteAssists(game);
    if (f.playState == PlayState::startMode) {
        e.x = g.startX;
        e.y = g.startY;
        e.speed = 0;
        f.vspd = 0;
        e.direction = 90;
        e.angle = 0;
        if (f.act.btnThrust_pressed) {
            f.playState = PlayState::playMode;
            g.timer += 1;
        }
    }
    if (f.playState == PlayState::playMode) {
        playmode(game, e);
        engineSound(game, f.act);
        wrapAround(game, e);
    }
    if (!game.rt.exists(shipKinds(game).met.collectible)) f.playState = PlayState::gameOver;
    if (f.playState == PlayState::gameOver) win(game, e);
    if (touchesHazard(game, e)) {
        playSound(game, snd::destroyed);
        g.deaths += 1;
        deathRumble(game);
        game.rt.turnInto(e, shipKinds(game).death, true);
    }
    parallax(game);
}

// The gate ends the level as the last pickup would and opens the secret route.
void playerTouchesGate(Game& game, Entity& e, Entity&) {
    unlockAchievement(game, ach::gate);
    game.g.gateLive = 1;
    win(game, e);
}

void playerDraw(Game& game, Entity& e) {
    // The ship's own opacity is not used: the nine passes of the outlined drawing at whole pixels.
    if (const Image* img = shipImage(game)) drawSpriteOutlined(game, e, *img, std::floor(e.x), std::floor(e.y));
}

}  // namespace

// The chosen ship is looked up on each call, so playerDraw follows a change of ship at once.
const Image* shipImage(Game& game) {
    return game.image(chosenShip(game.g).image);
}

void playmode(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ShipFields>();
    f.vspd += kFallAcceleration;
    if (f.act.btnThrust) {
        e.speed += kThrustAcceleration;
        f.vspd -= kThrustFallReduction;
        f.boostAchTimer += 1;
        if (f.boostAchTimer == kRideTheCircleFrames && game.room() == level10)
            unlockAchievement(game, ach::rideCircle);
        const Image* img = e.sprite;
        const double ox = img ? img->originX : 0, oy = img ? img->originY : 0;
        game.rt.create(shipKinds(game).blast, e.x - ox * dcos(e.direction), e.y + oy * dsin(e.direction), kBlastDepth);
    } else {
        e.speed -= kCoastDeceleration;
        f.boostAchTimer = 0;
    }
    if (f.act.key_left) f.turnSpeedFinal += kTurnStep;
    if (f.act.key_right) f.turnSpeedFinal -= kTurnStep;
    if (f.act.key_left == f.act.key_right) f.turnSpeedFinal = 0;
    f.turnSpeedFinal = clampReal(f.turnSpeedFinal, -kTurnLimit, kTurnLimit);
    e.direction += f.turnSpeedFinal;
    e.speed = clampReal(e.speed, 0, kThrustSpeedMax);
    f.vspd = clampReal(f.vspd, kFallSpeedMin, kFallSpeedMax);
    e.angle = e.direction - 90;
    if (!game.rt.solidAt(e, e.x, e.y + f.vspd)) e.y += f.vspd;
}

void registerPlayer(Game& game) {
    KindInfo k;
    k.name = "player";
    k.create = playerCreate;
    k.step = playerStep;
    k.draw = playerDraw;
    k.contacts.push_back({"secretGate", playerTouchesGate});
    game.kindSets.edit<ShipKinds>().player = game.kinds.add(k);
}

}  // namespace orb
