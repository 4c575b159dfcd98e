#pragma once
// The measuring tools print one Markdown row per room and end with the worst outcome: 0 when
// every room was measured within the bounds asked for, 1 when a room fell below one, 2 when
// a room could not be measured (which outranks a bound).
#include <cstdio>
#include <string>
#include <vector>

namespace orb::tools {

enum class RoomOutcome { measured, belowBound, failed };

// `measure(room, why)` prints the room's row and says how it went; `why` is the line's
// reason when the room failed or fell below a bound.
template <class Measure>
int printRoomTable(const char* tool, const char* header, const std::vector<std::string>& rooms, Measure&& measure) {
    std::printf("%s", header);
    int status = 0;
    for (const std::string& room : rooms) {
        std::string why;
        const RoomOutcome outcome = measure(room, why);
        std::fflush(stdout);
        if (outcome == RoomOutcome::measured) continue;
        std::fprintf(stderr, "%s: %s: %s\n", tool, room.c_str(), why.c_str());
        if (outcome == RoomOutcome::failed) status = 2;
        else if (status == 0) status = 1;
    }
    return status;
}

}  // namespace orb::tools
