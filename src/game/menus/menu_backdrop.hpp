#pragma once
#include <vector>

// The menu backdrop: three tinted background layers that drift slowly behind the front-end
// screens. The controller advances the six offsets in GameGlobals every frame in every room;
// the `menuBGHandler` of a front-end room places the layers at them in its step.
namespace orb {
struct Game;
// Tints "highlight", "midLayer" and "backgroundLayer" with the current room's front-end
// palette; a room without one (the loading screen, the controls screen of the options)
// keeps the tints of its design.
void menuBGSetup(Game& game);
// Gives the layers of a front-end room the backdrop images where its layout names none.
void menuBGImages(Game& game);
// The three layers' images, for the start-up check of image names.
std::vector<const char*> menuBackdropImages();
void registerMenuBackdrop(Game& game);
}  // namespace orb
