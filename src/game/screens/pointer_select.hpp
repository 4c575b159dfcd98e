#pragma once
#include <vector>

namespace orb {
struct Game;
// Registers the pointer select screen `pointerSelect`: six pointer looks in a row and BACK.
void registerPointerSelect(Game& game);
// The pictures of the six looks, for the start-up check of image names.
std::vector<const char*> pointerLookImages();
}  // namespace orb
