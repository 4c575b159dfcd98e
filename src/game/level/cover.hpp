#pragma once
namespace orb {
struct Game;
// The full-screen cover of the level fade-in and the win fade: `spr_win` stretched over the
// whole screen overlay with a margin past its edges, untinted, at the given opacity.
void drawCover(Game& game, double alpha);
}  // namespace orb
