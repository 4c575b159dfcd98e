#pragma once
// keyConfig.cfg read into the bindings and written back from them. The five long-standing
// keys keep their names and codes; the rest of the player's layout has keys of its own in the
// same section, and the pad buttons are in section "padConfig".
#include "game/core/bindings.hpp"

namespace orb {

struct Game;

// Start-up: the whole file into GameGlobals::bindings and the five bound keys.
void readKeyBindings(Game& game);
// The bindings into the file at once (one write, one commit) and the five bound keys.
void saveKeyBindings(Game& game);

}  // namespace orb
