#pragma once
#include <vector>

#include "art/touch_layout.hpp"

namespace orb {
struct Game;
// On touch builds: lays out the seven on-screen keys (each room start, by the controller).
void touchKeysRoomStart(Game& game);
// On touch builds: the key overlay with the held keys lit, and the touch controls picture
// over the controls screens (the last step of the controller's final overlay pass).
void touchOverlay(Game& game);
// Whether the key overlay is drawn: a touch build on a machine known to have a touch screen,
// with the overlay switched on. Screens lay their text out around the keys while it is.
bool touchOverlayShown(Game& game);
// The keys the overlay shows in the present room, empty while it is not drawn.
std::vector<art::TouchKeyArea> shownTouchKeys(Game& game);
// The lit images of the on-screen keys, for the start-up check of image names.
std::vector<const char*> touchKeyImages();
}  // namespace orb
