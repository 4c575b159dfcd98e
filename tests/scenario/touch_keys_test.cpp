// The seven touch keys of the touch build and their overlay.
#include "base/image.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

TEST(TouchKeys, ATouchOnEachKeyPressesItsKey) {
    struct Case { double x, y; int code; };
    const Case cases[] = {{350, 183, key::Z}, {351, 123, key::letter('X')}, {192, 22, key::Enter}, {65, 119, key::Up},
                          {65, 203, key::Down}, {33, 161, key::Left},       {97, 161, key::Right}};
    for (const Case& c : cases) {
        Scenario s({"--room", "level1"});
        s.script("3 touch down " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n4 touch up " +
                 std::to_string(c.x) + " " + std::to_string(c.y) + "\n");
        s.run(3);
        EXPECT_TRUE(s.game().input().pressed(c.code)) << c.code;
        for (const Case& other : cases)
            if (other.code != c.code) {
                EXPECT_FALSE(s.game().input().held(other.code)) << c.code << " also held " << other.code;
            }
        s.run(1);
        EXPECT_TRUE(s.game().input().released(c.code)) << c.code;
    }
}

// Screens without a pause have no pause key: there Enter would only confirm, as boost does.
TEST(TouchKeys, TheMenusHaveNoPauseKey) {
    Scenario s({"--room", "room_mainMenu"});
    s.script("3 touch down 192 22\n4 touch up 192 22\n");
    s.run(3);
    EXPECT_FALSE(s.game().input().held(key::Enter));
    EXPECT_EQ(s.room(), "room_mainMenu");
}

TEST(TouchKeys, InALevelTheUpKeyThrustsAndThePauseKeyPauses) {
    Scenario s({"--room", "level1"});
    s.script("20 touch down 65 119\n25 touch up 65 119\n30 touch down 192 22\n31 touch up 192 22\n");
    // The thrust touch lasts from frame 20 to 25, so frame 22 looks at the ship while the key is
    // held. The eight frames after that end on frame 30, where the pause touch goes down.
    s.run(22);
    EXPECT_GT(s.first("player")->speed, 0) << "the Up arrow is a thrust key";
    s.run(8);
    EXPECT_EQ(s.game().g.pause, 1);
}

// Pixel of the last drawn frame.
Pixel shown(Scenario& s, int x, int y) { return s.game().canvas.pixels()[std::size_t(y) * kScreenWidth + std::size_t(x)]; }

TEST(TouchKeys, TheOverlayShowsOnATouchScreenWhileTheOpacityIsNotZero) {
    // A point on the rim of the boost key, and one on its sign.
    const int rimX = 317 + 30, rimY = 150, signX = 350, signY = 183;
    struct Case { bool touchScreen; double opacity; bool drawn; };
    for (Case c : {Case{true, 1, true}, Case{true, 0, false}, Case{false, 1, false}}) {
        Scenario s({"--room", "room_options", "--set", "mobileOpacity=" + std::to_string(c.opacity)});
        s.run(2);
        if (c.touchScreen) s.game().input().noteTouchScreen();
        // Turned on before the frame whose pixels are read, so that frame is drawn into the
        // canvas.
        s.game().canvas.setRasterize(true);
        s.run(1);
        const Pixel without = shown(s, rimX, rimY);
        s.game().input().setKey(key::Z, true);  // held by any means lights the key
        s.run(1);
        const Pixel lit = shown(s, signX, signY);
        s.game().input().setKey(key::Z, false);
        s.run(1);
        const Pixel unlit = shown(s, signX, signY);
        if (c.drawn) {
            // Only red and green are summed, so a purely blue pixel would not count as the rim.
            EXPECT_GT(pixelR(without) + pixelG(without), 0u);
            EXPECT_NE(lit, unlit) << "the held key lights";
        } else {
            // With the overlay hidden, holding the key must leave the pixel at its sign unchanged.
            EXPECT_EQ(lit, unlit) << "opacity " << c.opacity << " touch screen " << c.touchScreen;
        }
    }
}

TEST(TouchKeys, TheControlsPictureCoversTheControlsScreensOnATouchScreen) {
    for (const char* room : {"room_showControls", "room_showControlsMenu", "room_mainMenu"}) {
        // Opacity 0 hides the overlay keys, so this also shows that the picture does not depend on
        // that setting.
        Scenario s({"--room", room, "--set", "mobileOpacity=0"});
        s.run(2);
        s.game().input().noteTouchScreen();
        s.game().canvas.setRasterize(true);
        s.run(1);
        const ImageFrame& picture = s.game().image("spr_mobileControlsScreen")->frame(0);
        int same = 0;
        // One index serves both images, which relies on the picture having the canvas's width. The
        // mask leaves the top byte out, so only the colours are compared.
        for (std::size_t i = 0; i < picture.pixels.size(); ++i)
            same += (s.game().canvas.pixels()[i] & 0xFFFFFFu) == (picture.pixels[i] & 0xFFFFFFu) ? 1 : 0;
        // A single differing pixel makes the screen count as not covered. The main menu is the
        // counter-example: it has a touch screen too, but must not show the picture.
        const bool covered = same == int(picture.pixels.size());
        EXPECT_EQ(covered, std::string(room) != "room_mainMenu") << room;
    }
}

// A machine that reports a touch screen before the first frame sees the touch forms at once:
// the controls picture over the loading screen in frame 1, and the touch options.
TEST(TouchKeys, ATouchScreenKnownAtStartShowsTheTouchFormsFromTheFirstFrame) {
    Scenario s({});
    s.game().input().noteTouchScreen();
    s.game().canvas.setRasterize(true);
    s.run(1);
    ASSERT_EQ(s.room(), "room_startup");
    const ImageFrame& picture = s.game().image("spr_mobileControlsScreen")->frame(0);
    std::size_t same = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        same += (s.game().canvas.pixels()[i] & 0xFFFFFFu) == (picture.pixels[i] & 0xFFFFFFu) ? 1 : 0;
    EXPECT_EQ(same, picture.pixels.size()) << "the controls picture covers the loading screen";
    Scenario o({"--room", "room_options"});
    o.game().input().noteTouchScreen();
    o.run(2);
    EXPECT_NE(o.first("options_mobile"), nullptr);
}

}  // namespace
}  // namespace orb::test
