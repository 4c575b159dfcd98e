#pragma once
// Scene colours: the room table's palette applied to the background layers and solidColor.
#include <cstdint>
namespace orb {
struct Game;
// 0xRRGGBB to the runtime's colour form 0xBBGGRR; bits above 24 are dropped.
constexpr std::uint32_t hexColor(std::uint32_t v) {
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}
// Sets the three layer tints and solidColor for the current level room.
void levelColors(Game& game);
// Tints the three layers of a front-end room with its palette; false for a room without one.
bool frontEndColors(Game& game);
}  // namespace orb
