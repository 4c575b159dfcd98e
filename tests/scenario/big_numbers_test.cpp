// Numbers far outside any sane range, as a hand-edited settings file or a --set may hold them:
// the game refuses them with a clear error or goes on with clamped values, and never converts
// them in a way that is undefined (the sanitizer build checks float-to-integer casts).
#include <fstream>

#include "game/level/camera.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

TEST(BigNumbers, HandEditedSettingsAreClampedWhileFlying) {
    const struct {
        const char* file;
        const char* text;
    } kCases[] = {
        {"config.cfg", "[options]\nscreenSize=3e9\n"},
        {"config.cfg", "[options]\nscreenSize=-3e9\nfullscreen=1e300\n"},
        {"config.cfg", "[options]\nshipSprite=-3e9\n"},
        {"config.cfg", "[options]\nshipSprite=1e300\npointerSprite=-1e300\n"},
        {"keyConfig.cfg", "[keyConfig]\nkey_left=1e300\nkey_right=-1e300\nkey_up=3e9\nkey_slowButton=-3e9\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        const std::string dir = freshSaveDir();
        std::ofstream(dir + "/" + c.file) << c.text;
        Scenario s({"--room-file", fixture("level/level1.room"), "--room", "level1"}, dir);
        ASSERT_TRUE(s.ok());
        s.game().canvas.setRasterize(true);
        s.script("3 down Space\n3 down Left\n20 up Left\n20 down Right\n30 up Space\n");
        s.run(40);
        const int scale = s.game().window().scale();
        EXPECT_TRUE(scale >= 1 && scale <= 8) << scale;
        EXPECT_EQ(s.room(), "level1");
    }
}

TEST(BigNumbers, SetRefusesValuesTooLargeToMeanAnything) {
    for (const char* set : {"timeCounter=1e300", "deaths=-1e300", "startX=3e9", "shipSprite=1e10"}) {
        std::vector<std::string> args = {"--headless", "--frames", "1", "--set", set, "--save-dir", freshSaveDir()};
        std::string error;
        auto options = parseCommandLine(args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(Session::create(*options, error), nullptr) << set;
        EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    }
    // The largest allowed clock still shows as a time, in every form the game draws.
    Scenario s({"--room-file", fixture("level/level1.room"), "--room", "level1", "--set", "timeCounter=1e9",
                "--set", "timer=1"});
    ASSERT_TRUE(s.ok());
    s.game().canvas.setRasterize(true);
    s.script("3 down Space\n");
    s.run(10);
    EXPECT_EQ(s.game().g.timeDisp.substr(0, 7), "277777:");
}

}  // namespace
}  // namespace orb::test
