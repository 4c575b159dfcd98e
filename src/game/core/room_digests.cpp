/*
 * Finds a room's digest by a linear search, comparing names by content, in a table compiled in
 * from a generated list.
 */
#include "game/core/room_digests.hpp"

namespace orb {

namespace {

struct BuiltRoom {
    std::string_view name;
    std::uint64_t digest;
};

constexpr BuiltRoom kBuiltRooms[] = {
#include "game/core/room_digests.inc"  // generated in the build tree
};

}  // namespace

std::optional<std::uint64_t> builtRoomDigest(std::string_view room) {
    for (const BuiltRoom& r : kBuiltRooms)
        if (r.name == room) return r.digest;
    return std::nullopt;
}

}  // namespace orb
