#pragma once
// Every image the game names, drawn by code (deterministic, no files): at start-up, or,
// for the large pictures only some screens show, the first time their name is looked up.
//
// Tinting: solids, hazards, bullets and background layers are drawn multiplied by a
// colour chosen per level, so they are painted in white and greys; ships, pickups, glows
// and the interface are drawn untinted and carry their own colours. The contact mask of a
// frame is its pixels with alpha > 0, so solid and hazard pictures leave empty space at
// alpha 0 and fill their lethal shape with alpha > 0.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/image.hpp"
#include "base/image_store.hpp"

namespace orb {

// Adds every image of the game to the store and registers the image numbers used by the
// settings files (the lock of closed ships 130, pickup pointers 97 .. 102).
void generateImages(ImageStore& store);

// The images the loading screen draws once each, in its order (141 names).
std::vector<std::string> warmUpImageNames();

namespace art {

// A level's colours as its room row gives them, 0xRRGGBB: the tints of its three layers and
// the colour its solids, hazards and bullets are drawn in.
struct LevelColours {
    std::uint32_t highlight = 0, mid = 0, background = 0, solid = 0;
};
// The name of a level's own layer image: bg_<room>_back, bg_<room>_mid, bg_<room>_high.
std::string levelLayerName(const std::string& room, const char* layer);
// Adds the three layers of one level room, painted from the named recipe for its colours when
// first looked up (images_level_backdrops.cpp; a room uses the recipe under its own name unless
// its row names another). A recipe that does not exist is a fault of the room table: it stops
// the game.
void addLevelBackdrop(ImageStore& store, const std::string& room, const std::string& recipe, const LevelColours& colours);
// True when images_level_backdrops.cpp has a recipe of this name.
bool hasLevelBackdrop(const std::string& recipe);

// Image assembly: origin at the top-left corner, at the centre (w/2, h/2), or given.
Image imageTopLeft(std::string name, std::vector<ImageFrame> frames);
Image imageCentred(std::string name, std::vector<ImageFrame> frames);
Image imageAt(std::string name, std::vector<ImageFrame> frames, double originX, double originY);
// A one-frame image with its origin at the top-left corner, painted when first looked up.
void topLeftLater(ImageStore& store, std::string name, std::function<ImageFrame()> paint);

// One group of images per file (images_<group>.cpp).
void addShipImages(ImageStore& store);        // ships, the lock, pickup pointers
void addEffectImages(ImageStore& store);      // exhaust, glows, pickups, gate, covers
void addSolidImages(ImageStore& store);       // shape pieces and per-level solid tiles
void addDecorImages(ImageStore& store);       // shadows and highlights over solids
void addHazardImages(ImageStore& store);      // bars, crushers, movers, turrets, bullets
void addBackgroundImages(ImageStore& store);  // tiling layers and full-screen pictures
void addUiImages(ImageStore& store);          // menus, toasts, level and ship select
void addTitleImages(ImageStore& store);       // loading screen, main menu, controls pictures
void addTouchImages(ImageStore& store);       // the touch-key overlay and its controls picture

}  // namespace art

}  // namespace orb
