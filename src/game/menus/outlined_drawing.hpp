#pragma once
#include <string_view>
namespace orb {
struct Game;
struct Entity;
struct Image;
// Text with a one-pixel outline: the outline colour at eight positions around (x, y), then
// the fill colour at (x, y). Uses the present alignment and opacity; leaves the fill colour set.
void drawTextOutlined(Game& game, double x, double y, unsigned outline, unsigned fill, std::string_view text);
// Frame 0 of an image with a soft dark outline, at the entity's present scale and angle.
void drawSpriteOutlined(Game& game, const Entity& self, const Image& sprite, double x, double y);
}  // namespace orb
