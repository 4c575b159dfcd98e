#pragma once
// The digests of the room files this build ships (data/rooms), taken at build time. A game
// whose loaded layouts all match them plays the game's own levels; any other layout (a
// --room-file, a data folder with a changed, missing or extra room) is a modified game.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orb {

// The shipped digest of the room's file, or nothing when the build ships no file for it.
std::optional<std::uint64_t> builtRoomDigest(std::string_view room);

// True when every room has exactly the layout the build ships: `loaded[r]` is the digest of
// the file loaded for room `name(r)` last, or nothing when none was.
template <typename NameOf>
bool layoutsAreTheBuilds(const std::vector<std::optional<std::uint64_t>>& loaded, NameOf name) {
    for (std::size_t r = 0; r < loaded.size(); ++r)
        if (loaded[r] != builtRoomDigest(name(int(r)))) return false;
    return true;
}

}  // namespace orb
