// Slow motion and its fading after-images. Game logic counts frames, so lowering the
// frame rate slows the whole game in real time without changing any recorded time.
#include "game/ship/slow_motion.hpp"

#include <algorithm>

#include "base/math.hpp"
#include "game/core/audio_routines.hpp"
#include "game/core/game.hpp"
#include "game/input/input.hpp"
#include "game/ship/player.hpp"
#include "game/ship/ship_kinds.hpp"

namespace orb {

namespace {

// The normal rate and slow motion's floor follow the game speed (game/core/assists).
constexpr double kRateStep = 2;      // frames per second less per held frame
constexpr int kTraceDepth = 100;     // behind the ship and its exhaust
constexpr double kTraceAlpha = 0.25, kTraceFade = 0.025;

void traceCreate(Game& game, Entity& e) {
    Entity* ship = game.rt.first(shipKinds(game).player);
    if (!ship) {
        game.rt.destroy(e);
        return;
    }
    e.sprite = shipImage(game);
    e.frame = 0;
    e.angle = ship->angle;
    e.x = ship->x;
    e.y = ship->y;
    e.alpha = kTraceAlpha;
}

void traceStep(Game& game, Entity& e) {
    e.alpha -= kTraceFade;
    if (atOrBelow(e.alpha, 0)) game.rt.destroy(e);
}

}  // namespace

void slowMotion(Game& game, const InputActions& a) {
    GameGlobals& g = game.g;
    g.targetSlow = slowestPlayRate(game);
    if (!slowMotionAllowed(g)) {
        // A reduced game speed holds where slow motion is not offered too.
        if (game.assists.gameSpeed < 100) game.rt.setFps(roomRate(game));
        return;
    }
    if (!game.rt.exists(shipKinds(game).player)) {
        game.rt.setFps(roomRate(game));
        return;
    }
    if (a.key_slow_pressed) playSound(game, snd::slowMotion);
    if (a.key_slow) {
        g.slowTimer += 1;
        game.rt.setFps(std::max(game.rt.fps() - kRateStep, g.targetSlow));
        game.rt.create(shipKinds(game).slowTrace, 0, 0, kTraceDepth);
    }
    if (a.key_slow_released) game.rt.setFps(playRate(game));
}

void registerSlowTrace(Game& game) {
    KindInfo k;
    k.name = "slowTrace";
    k.depth = kTraceDepth;
    k.create = traceCreate;
    k.step = traceStep;
    game.kindSets.edit<ShipKinds>().slowTrace = game.kinds.add(k);
}

}  // namespace orb
