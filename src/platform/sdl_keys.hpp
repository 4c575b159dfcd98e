#pragma once
// SDL keys to the game's key codes.
#include <SDL.h>

namespace orb {

// The game's code of a key, or -1 for a key the code set has no code for. Letters follow the
// keyboard layout, as browsers do; the digit row, punctuation and the keypad go by the key's
// place on the board, so such a binding stays on the same key whatever the layout.
int keyCodeOf(const SDL_Keysym& k);

}  // namespace orb
