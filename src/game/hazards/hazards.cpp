#include "game/hazards/hazards.hpp"

#include "game/hazards/bullet.hpp"
#include "game/hazards/crusher.hpp"
#include "game/hazards/rotating_bar.hpp"
#include "game/hazards/shuttle.hpp"
#include "game/hazards/sliding_solid.hpp"
#include "game/hazards/solid_ball.hpp"
#include "game/hazards/turret.hpp"

namespace orb {

// Every solid of this group but the slider's shadow counts as `wall` (touching it destroys
// the ship, bullets break on it); turrets and bullets are their own families.
void registerHazards(Game& game) {
    registerShuttles(game);
    registerRotatingBars(game);
    registerCrushers(game);
    registerSlidingSolid(game);
    registerSolidBall(game);
    registerTurrets(game);
    registerBullets(game);
}

}  // namespace orb
