// Layout decoration without behaviour: shadows and highlights placed by the level
// layouts, drawn plainly.
#include "game/level/decor.hpp"

#include "game/core/game.hpp"

namespace orb {

void registerDecor(Game& game) {
    KindInfo decor;
    decor.name = "decor";
    decor.depth = 10;
    game.k.decor = game.kinds.add(decor);
}

}  // namespace orb
