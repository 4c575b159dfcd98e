#pragma once
namespace orb {
struct Game;
// Registers the pointer select screen `pointerSelect`: six pointer looks in a row and BACK.
void registerPointerSelect(Game& game);
}  // namespace orb
