#pragma once
// Scene colours: the room table's palette applied to the background layers and solidColor.
#include "base/colour.hpp"  // hexColor
namespace orb {
struct Game;
// Sets the three layer tints and solidColor for the current level room.
void levelColors(Game& game);
// Tints the three layers of a front-end room with its palette; false for a room without one.
bool frontEndColors(Game& game);
}  // namespace orb
