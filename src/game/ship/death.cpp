// The explosion of a destroyed ship: grows and fades for 30 frames, then the run goes on
// with a fresh ship at the start point, restarts (yolo) or ends (out of lives).
#include "game/ship/death.hpp"

#include "base/math.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/core/image_names.hpp"
#include "game/core/rooms.hpp"
#include "game/core/run_start.hpp"
#include "game/ship/ship_fields.hpp"
#include "game/ship/ships.hpp"

namespace orb {

namespace {

constexpr double kEngineCutMs = 10;  // the engine falls silent with the explosion
constexpr double kStartScale = 0.25;
constexpr double kGrowthDivisor = 5;   // scale grows by timer / 5 each frame
constexpr double kFadePerFrame = 0.05;
constexpr double kDecisionFrame = 30;

void deathCreate(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ShipFields>();
    f.timer = 0;
    game.audio().fadeGain(snd::engine, 0, kEngineCutMs);
    e.speed = 0;
    f.vspd = 0;
    e.direction = 90;
    e.alpha = 1;
    e.xscale = e.yscale = kStartScale;
    e.depth = -999;
    e.sprite = game.image(img::kDeathBlast);
}

void decide(Game& game, Entity& e, ShipFields& f) {
    GameGlobals& g = game.g;
    const ModeRules& mode = modeRules(g);
    if (mode.lives == Lives::oneLifeRestart) {
        runStart(game);
        game.rt.restartRoom();
    }
    if (mode.lives == Lives::limited && g.deaths == mode.lifeCount) game.rt.gotoRoom(room_gameOver);
    e.x = g.startX;
    e.y = g.startY;
    f.vspd = 0;
    e.speed = 0;
    e.direction = 90;
    e.angle = 0;
    game.rt.turnInto(e, game.k.player, true);
}

void deathStep(Game& game, Entity& e) {
    auto& f = e.fieldsOf<ShipFields>();
    f.timer += 1;
    e.xscale += f.timer / kGrowthDivisor;
    e.yscale = e.xscale;
    e.alpha -= kFadePerFrame;
    if (f.timer == kDecisionFrame) decide(game, e, f);
}

// The fading copy a won level leaves behind; it never runs creation steps.
void playerFadeStep(Game& game, Entity& e) {
    constexpr double kFade = 0.1, kDrift = 0.01;
    if (const ShipRow* ship = shipByValue(shipValueOf(game.g.shipSprite))) e.sprite = game.image(ship->image);
    e.alpha -= kFade;
    e.speed += kDrift;
    if (e.speed < 0) e.speed = 0;
}

}  // namespace

void registerDeath(Game& game) {
    KindInfo death;
    death.name = "death";
    death.create = deathCreate;
    death.step = deathStep;
    death.depth = -999;
    game.k.death = game.kinds.add(death);

    KindInfo fade;
    fade.name = "player_fade";
    fade.step = playerFadeStep;
    game.k.player_fade = game.kinds.add(fade);
}

}  // namespace orb
