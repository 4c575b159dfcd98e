#pragma once
#include <vector>

namespace orb {
struct Game;
// On touch builds: lays out the seven on-screen keys (each room start, by the controller).
void touchKeysRoomStart(Game& game);
// On touch builds: the key overlay with the held keys lit, and the touch controls picture
// over the controls screens (the last step of the controller's final overlay pass).
void touchOverlay(Game& game);
// The lit images of the on-screen keys, for the start-up check of image names.
std::vector<const char*> touchKeyImages();
}  // namespace orb
