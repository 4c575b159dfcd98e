#pragma once
// The level rooms, from the game's own room table in its room order: every room the ship
// flies in but the developers' test room. The tools that measure levels measure these when
// no room is named, so a level added to the table is measured with no list to keep.
#include <string>
#include <vector>

#include "game/core/rooms.hpp"

namespace orb::tools {

inline std::vector<std::string> levelRooms() {
    std::vector<std::string> rooms;
    for (int r = 0; r < kRoomCount; ++r)
        if (isLevelRoom(r) && roomRow(r).kind != RoomKind::test) rooms.push_back(roomRow(r).name);
    return rooms;
}

// The room whose solids are meant to hide: secretLevel2 is the dark room, where the walls
// are as dark as the backdrop and the balls warm up only as the ship comes near.
inline bool solidsHide(const std::string& room) { return room == "secretLevel2"; }

}  // namespace orb::tools
