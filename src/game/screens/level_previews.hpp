#pragma once
namespace orb {
struct Game;
// Pixel size of one level-select preview.
constexpr int kPreviewWidth = 64, kPreviewHeight = 36;
// Redraws the sixteen frames of `spr_levelSelectPreviews` from the level rooms' layouts, in
// the level select's order, the first time they are needed: each shows the whole room in its
// palette, its solids and turrets, its pickups and the ship's start. A level without a layout
// keeps the picture the art made for it.
void drawLevelPreviews(Game& game);
}  // namespace orb
