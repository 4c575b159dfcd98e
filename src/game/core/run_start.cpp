/*
 * Resets a run's state in place, including assisted and thrustLatched, so neither carries over
 * from the run before.
 */
#include "game/core/run_start.hpp"

#include "game/core/game.hpp"

namespace orb {

void runStart(Game& game) {
    GameGlobals& g = game.g;
    g.timer = 0;
    g.deaths = 0;
    g.timeCounter = 0;
    g.secretCollectibles = 0;
    g.slowTimer = 0;
    g.gateLive = 0;
    g.runFinished = false;
    game.assisted = {};
    game.thrustLatched = false;
}

}  // namespace orb
