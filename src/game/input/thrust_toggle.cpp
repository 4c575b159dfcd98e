#include "game/input/thrust_toggle.hpp"

#include "game/core/game.hpp"
#include "game/input/input.hpp"

namespace orb {

void applyThrustMode(Game& game, InputActions& a, bool waiting) {
    if (!game.assists.toggleThrust) return;
    // A ship that waits to start (a new level, after a death) never carries thrust over.
    if (waiting) game.thrustLatched = false;
    const bool was = game.thrustLatched;
    if (a.btnThrust_pressed) game.thrustLatched = !was;
    a.btnThrust = game.thrustLatched;
    a.btnThrust_pressed = !was && game.thrustLatched;
    a.btnThrust_released = was && !game.thrustLatched;
}

}  // namespace orb
