#pragma once
// Room files (data/rooms/NAME.room): the layout of one room as plain text.
//
//   # comment
//   room level1
//   size 1152 648
//   layer highlight bg_stars1
//   music 13            (a statement of the game's own: see RoomFileChecks::statements)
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
    // The game's own statements: name -> the words after it (the last line of a name wins).
    std::map<std::string, std::vector<std::string>> statements;
    std::vector<PlacedEntity> entities;
};

struct RoomFileChecks {
    std::function<bool(const std::string&)> isRoom;
    std::function<bool(const std::string&)> isKind;
    std::function<bool(const std::string&)> isImage;
    std::function<bool(const std::string&)> isLayer;
    // Statements the game adds to the format, by their first word: the check gets the words
    // after it and returns "" when they are fine, else the expected form for the message.
    std::map<std::string, std::function<std::string(const std::vector<std::string>&)>> statements;
};

// Parses and checks a room file's text. On failure returns nullopt and sets `error` to
// "FILE:LINE: problem".
std::optional<RoomLayout> parseRoomFile(const std::string& text, const std::string& file, const RoomFileChecks& checks,
                                        std::string& error);

}  // namespace orb
