// Stick edges: held, pressed for one frame and released per direction and pad, the one
// threshold for both ways, and sticks moving the menu cursor once per push.
#include "game/menus/menu_list.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

TEST(StickEdges, OneThresholdStartsAndEndsAPushWithOneFrameEdges) {
    Scenario s({"--room", "room_gameSelect"});
    s.run(1);
    GameGlobals& g = s.game().g;
    EXPECT_EQ(g.threshold, 0.45);
    s.script("2 pad0 axis lx -0.3\n3 pad0 axis lx -0.45\n5 pad0 axis lx -0.44\n"
             "7 pad1 axis lx -1\n8 pad1 axis lx 1\n9 pad3 axis ly 0.5\n10 pad3 axis ly -0.5\n");
    s.run(1);  // frame 2: -0.3 counts for nothing
    EXPECT_EQ(g.stick_left_held[0], 0);
    s.run(1);  // frame 3
    EXPECT_EQ(g.stick_left_held[0], 1);
    EXPECT_EQ(g.stick_left_pressed[0], 1);
    s.run(1);  // frame 4: cleared before its step
    EXPECT_EQ(g.stick_left_held[0], 1);
    EXPECT_EQ(g.stick_left_pressed[0], 0);
    s.run(1);  // frame 5
    EXPECT_EQ(g.stick_left_held[0], 0);
    EXPECT_EQ(g.stick_left_released[0], 1);
    s.run(1);
    EXPECT_EQ(g.stick_left_released[0], 0);
    s.run(2);  // frames 7 and 8: full left, then full right in one frame
    EXPECT_EQ(g.stick_left_released[1], 1);
    EXPECT_EQ(g.stick_right_pressed[1], 1);
    EXPECT_EQ(g.stick_right_held[1], 1);
    s.run(1);  // frame 9: the vertical axis grows downward, so a positive value is "up"
    EXPECT_EQ(g.stick_up_pressed[3], 1);
    s.run(1);
    EXPECT_EQ(g.stick_up_released[3], 1);
    EXPECT_EQ(g.stick_down_pressed[3], 1);
}

TEST(StickEdges, AStickPushedDownMovesTheCursorOncePerPush) {
    Scenario s({"--room", "room_mainMenu"});
    s.run(1);
    s.script("3 pad0 axis ly 0.9\n10 pad0 axis ly 0.2\n12 pad0 axis ly 1\n20 pad1 axis ly -0.8\n25 pad1 axis ly 0\n");
    s.run(12);
    EXPECT_EQ(s.first("mainMenu")->fieldsOf<MenuFields>().mpos, 2) << "two pushes down, held in between";
    s.run(15);
    EXPECT_EQ(s.first("mainMenu")->fieldsOf<MenuFields>().mpos, 1) << "the second pad pushed up";
    s.script("30 pad2 axis ly 1\n32 pad2 axis ly 0\n");
    s.run(5);
    EXPECT_EQ(s.first("mainMenu")->fieldsOf<MenuFields>().mpos, 1) << "pads 2 and 3 do not move menus";
}

}  // namespace
}  // namespace orb::test
