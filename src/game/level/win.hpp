#pragma once
namespace orb {
struct Game;
// The level-won fade: covers the screen over 20 frames and calls levelEnd on its 61st.
void registerWin(Game& game);
}  // namespace orb
