// Layout decoration without behaviour: shadows and highlights placed by the level
// layouts, drawn plainly; and the gate of the secret route, whose behaviour arrives with
// the secrets work.
#include "game/level/decor.hpp"

#include "game/core/game.hpp"

namespace orb {

void registerDecor(Game& game) {
    KindInfo decor;
    decor.name = "decor";
    decor.depth = 10;
    game.k.decor = game.kinds.add(decor);

    KindInfo gate;
    gate.name = "secretGate";
    gate.sprite = "spr_secretGate";
    game.k.secretGate = game.kinds.add(gate);
}

}  // namespace orb
