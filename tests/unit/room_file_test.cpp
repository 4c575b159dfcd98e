// Room files: what they hold, and every kind of error named by file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/room_file.hpp"
#include "game/core/audio_routines.hpp"

namespace orb {
namespace {

// The parser asks these callbacks whether a name exists, so the tests need no game data, and a
// name outside these short lists is an unknown one. The music check alone is the game's own
// function.
RoomFileChecks checks() {
    RoomFileChecks c;
    c.isRoom = [](const std::string& n) { return n == "level1" || n == "testRoom"; };
    c.isKind = [](const std::string& n) { return n == "wall" || n == "player"; };
    c.isLayer = [](const std::string& n) { return n == "highlight" || n == "midLayer" || n == "backgroundLayer"; };
    c.statements["music"] = checkMusicStatement;
    // One list answers for both uses of an image: the background of a layer statement and the
    // sprite= option of an entity.
    c.isImage = [](const std::string& n) { return n == "spr_solid" || n == "bg_stars1"; };
    return c;
}

// The text mixes CRLF and LF line ends, tabs, a trailing comment and an empty last line, none of
// which may reach the values. The wall sets each option once.
TEST(RoomFile, ReadsEverything) {
    std::string error;
    auto r = parseRoomFile("# a room\r\nroom level1\nsize 1152 648\nlayer highlight bg_stars1\nmusic keep\n"
                           "wall 10.5 -20 sprite=spr_solid xscale=2 yscale=0.5 angle=45 frame=1 depth=7 # tail\n"
                           "player\t1 \t 2\r\n\n",
                           "r.room", checks(), error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->room, "level1");
    EXPECT_EQ(r->width, 1152);
    EXPECT_EQ(r->height, 648);
    EXPECT_EQ(r->layers.at("highlight"), "bg_stars1");
    EXPECT_EQ(r->statements.at("music"), std::vector<std::string>{"keep"});
    ASSERT_EQ(r->entities.size(), 2u);
    const PlacedEntity& w = r->entities[0];
    EXPECT_EQ(w.kind, "wall");
    EXPECT_EQ(w.x, 10.5);
    EXPECT_EQ(w.y, -20);
    EXPECT_EQ(w.sprite, "spr_solid");
    EXPECT_EQ(w.xscale, 2);
    EXPECT_EQ(w.yscale, 0.5);
    EXPECT_EQ(w.angle, 45);
    EXPECT_EQ(w.frame, 1);
    EXPECT_EQ(w.depth, 7);
    // The player line gives no options, so it shows the defaults: a scale of 1, and a depth left
    // unset rather than 0, which lets a caller tell "not given" from a given depth.
    EXPECT_EQ(r->entities[1].xscale, 1);
    EXPECT_FALSE(r->entities[1].depth.has_value());
}

TEST(RoomFile, ErrorsNameTheFileAndLine) {
    struct Case { const char* body; const char* says; };
    const Case cases[] = {
        {"room nowhere\n", "unknown room"},
        {"room level1\nsize 0 10\n", "size"},
        {"room level1\nsize 10\n", "size"},
        {"room level1\nlayer sky bg_stars1\n", "unknown layer"},
        {"room level1\nlayer highlight bg_none\n", "unknown image"},
        {"room level1\nmusic loud\n", "music"},
        {"room level1\nghost 1 2\n", "unknown kind"},
        {"room level1\nwall 1\n", "needs x and y"},
        {"room level1\nwall a 2\n", "not a number"},
        {"room level1\nwall 1 2 sprite=spr_none\n", "unknown sprite"},
        {"room level1\nwall 1 2 colour=red\n", "unknown option"},
        {"room level1\nwall 1 2 xscale\n", "name=value"},
        {"room level1\nwall 1 2 depth=1.5\n", "depth"},
        {"room level1\nwall 1 2 angle=nan\n", "not a number"},
        // Values no room needs, which would overflow the drawing and contact arithmetic.
        {"room level1\nwall 3e9 2\n", "out of range"},
        {"room level1\nwall 1 -3e9\n", "out of range"},
        {"room level1\nwall 1 2 frame=1e10\n", "out of range"},
        {"room level1\nwall 1 2 frame=-1\n", "out of range"},
        {"room level1\nwall 1 2 xscale=1e300\n", "out of range"},
        {"room level1\nwall 1 2 yscale=-5000\n", "out of range"},
        {"room level1\nwall 1 2 angle=1e300\n", "out of range"},
        // Blank lines, comments, tabs and the other C white space count as lines and gaps.
        {"\n\t # note\nroom level1\r\n \f\v\r\nwall\t1\v# 2\n", "needs x and y"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseRoomFile(c.body, "f.room", checks(), error)) << c.body;
        // Counting the newlines gives the number of the last line: "room level1\nsize 0 10\n" has
        // two, so the error must start with "f.room:2:".
        const std::string line = std::to_string(std::count(c.body, c.body + std::strlen(c.body), '\n'));
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // starts-with check.
        EXPECT_EQ(error.rfind("f.room:" + line + ":", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.body << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(parseRoomFile("room level1\n\nwall 1", "f.room", checks(), error));  // no newline at the end
    // The empty second line is counted, and the last line is parsed although no newline ends it.
    EXPECT_EQ(error.rfind("f.room:3:", 0), 0u) << error;
    EXPECT_FALSE(parseRoomFile("size 10 10\n", "f.room", checks(), error));
    EXPECT_NE(error.find("missing 'room NAME'"), std::string::npos);
}

}  // namespace
}  // namespace orb
