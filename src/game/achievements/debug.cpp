/*
 * Turns key presses into a flip of the `hideHud` global or a stats reset request to the store.
 */
#include "game/achievements/debug.hpp"

#include "game/core/game.hpp"
#include "game/input/input.hpp"

namespace orb {

namespace {
constexpr int kHudKey = key::function(10);
}  // namespace

void debug(Game& game, InputActions& a) {
    input_menus(game, a);
    const InputState& in = game.input();
    if (in.pressed(kHudKey)) game.g.hideHud = game.g.hideHud == 0 ? 1 : 0;
    // Only P needs a fresh press, so keeping all four down does not repeat the reset.
    if (in.held(key::Shift) && in.held(key::letter('K')) && in.held(key::letter('J')) && in.pressed(key::letter('P')))
        game.store().resetAllStats();
}

}  // namespace orb
