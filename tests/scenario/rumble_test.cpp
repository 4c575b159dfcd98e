// The death rumble: off unless config.cfg turns it on, and only asked of pads that are there.
#include <fstream>

#include "scenario.hpp"

namespace orb::test {
namespace {

TEST(Rumble, ADeathShakesThePadsOnlyWhenTurnedOn) {
    const struct {
        const char* config;  // config.cfg's [options] lines
        bool pad;
        bool rumbles;
    } kCases[] = {
        {"padRumble=1\n", true, true},
        {"", true, false},                // off by default
        {"padRumble=0\n", true, false},
        {"padRumble=yes\n", true, false},  // not a number: the default
        {"padRumble=1\n", false, false},  // no pad to shake
    };
    // The ship starts inside a wall and is destroyed on its first frames.
    const std::string room = writeRoom("wall 150 100\nplayer 166 116\ncollectible 370 10\n");
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.config) + (c.pad ? " with a pad" : " without a pad"));
        const std::string dir = freshSaveDir();
        std::ofstream(dir + "/config.cfg") << "[options]\n" << c.config;
        Scenario s({"--room-file", room, "--room", "testRoom"}, dir);
        if (c.pad) s.script("1 pad0 connect\n");
        s.run(1);
        EXPECT_FALSE(s.game().input().pendingRumble()) << "nothing before the death";
        s.run(3);
        ASSERT_GT(s.game().g.deaths, 0);
        const auto& r = s.game().input().pendingRumble();
        ASSERT_EQ(bool(r), c.rumbles);
        if (r) {
            EXPECT_GT(r->strength, 0);
            EXPECT_LE(r->strength, 1);
            EXPECT_GT(r->milliseconds, 0);
        }
    }
}

}  // namespace
}  // namespace orb::test
