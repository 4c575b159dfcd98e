/*
 * Builds a game in one of two ways: with images it makes itself, backdrops for its room table
 * included, or with the images of a game already built.
 */
#include "game/core/game.hpp"

#include "art/images.hpp"
#include "game/core/layers.hpp"
#include "game/core/palettes.hpp"

namespace orb {

Game::Game(const Services& services, BuildFlags flags, std::uint64_t seed, std::span<const RoomRow> roomTable)
    : sv(services), build(flags), rooms(roomTable), surface(images), rt(kinds, images, canvas), rng(seed) {
    rt.setGame(this);
    rt.setLayerNames({std::begin(kLayersBackToFront), std::end(kLayersBackToFront)});
    generateImages(images);
    addLevelBackdrops(images, rooms);
}

Game::Game(const Services& services, BuildFlags flags, std::uint64_t seed, const ImageStore& sharedImages,
           std::span<const RoomRow> roomTable)
    : sv(services), build(flags), rooms(roomTable), surface(images), rt(kinds, images, canvas), rng(seed) {
    rt.setGame(this);
    // Nothing is painted from roomTable here, so its rooms' backdrops have to be in sharedImages
    // already.
    images.shareFrom(sharedImages);
}

}  // namespace orb
