#include "game/core/game.hpp"

#include "art/images.hpp"

namespace orb {

Game::Game(const Services& services, BuildFlags flags, std::uint64_t seed)
    : sv(services), build(flags), rt(kinds, images, canvas), rng(seed) {
    rt.setGame(this);
    generateImages(images);
}

}  // namespace orb
