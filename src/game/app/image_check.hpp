#pragma once
// Every image name the code uses, checked against the image store when the game starts, so a
// mistyped name stops the game at launch instead of at its first draw.
#include <string>
#include <vector>

namespace orb {

struct Game;
class ImageStore;

// The names the code uses: the named images (game/core/image_names.hpp), every kind's image,
// the image columns of the ship, touch key, pointer and backdrop tables, the loading screen's
// warm-up list.
std::vector<std::string> imageNamesUsedByCode(const Game& game);
// The names of `names` that no image in `store` has, in their order.
std::vector<std::string> unknownImageNames(const ImageStore& store, const std::vector<std::string>& names);
// Stops the game with an internal error naming every unknown name.
void checkImageNames(const ImageStore& store, const std::vector<std::string>& names);

}  // namespace orb
