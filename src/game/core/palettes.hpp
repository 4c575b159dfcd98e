#pragma once
// Scene colours: the room table's palette applied to the background layers and solidColor.
#include <span>

#include "base/colour.hpp"  // hexColor
namespace orb {
struct Game;
struct RoomRow;
class ImageStore;
// Adds every level room's own three layers, painted for its palette (bg_<room>_back, _mid, _high)
// from the recipe its row names.
void addLevelBackdrops(ImageStore& store, std::span<const RoomRow> rooms);
// Sets the three layer tints and solidColor for the current level room.
void levelColors(Game& game);
// Tints the three layers of a front-end room with its palette; false for a room without one.
bool frontEndColors(Game& game);
}  // namespace orb
