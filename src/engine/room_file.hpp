#pragma once
// Room files (data/rooms/NAME.room): the layout of one room as plain text.
//
//   # comment
//   room level1
//   size 1152 648
//   layer highlight bg_stars1
//   music 13            (or "keep")
//   <kind> <x> <y> [sprite=NAME] [xscale=R] [yscale=R] [angle=R] [frame=N] [depth=N]
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orb {

struct PlacedEntity {
    std::string kind;
    double x = 0, y = 0;
    std::optional<std::string> sprite;
    double xscale = 1, yscale = 1, angle = 0, frame = 0;
    std::optional<int> depth;
    int line = 0;
};

struct RoomLayout {
    std::string room;
    std::string file;
    int width = 384, height = 216;
    std::map<std::string, std::string> layers;  // layer name -> image name
    std::optional<std::string> music;            // track number as text, or "keep"
    std::vector<PlacedEntity> entities;
};

struct RoomFileChecks {
    std::function<bool(const std::string&)> isRoom;
    std::function<bool(const std::string&)> isKind;
    std::function<bool(const std::string&)> isImage;
};

// Parses and checks a room file's text. On failure returns nullopt and sets `error` to
// "FILE:LINE: problem".
std::optional<RoomLayout> parseRoomFile(const std::string& text, const std::string& file, const RoomFileChecks& checks,
                                        std::string& error);

}  // namespace orb
