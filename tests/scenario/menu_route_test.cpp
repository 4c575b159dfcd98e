// A whole short route through the menus driven by an input script alone, once with the
// keyboard and once with a gamepad: the saved level is entered again with the saved counters.
#include <filesystem>

#include "game/core/game_modes.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

TEST(MenuRoute, LaunchToLevelPauseSaveAndLoadByScriptAlone) {
    for (const char* script : {"scripts/route_keyboard.input", "scripts/route_pad.input"}) {
        const std::string dir = freshSaveDir();
        Scenario s({"--input", fixture(script)}, dir);
        auto runTo = [&](long long frame) { s.run(frame - s.frame()); };
        runTo(9);
        EXPECT_EQ(s.room(), "room_showControls") << script;
        runTo(10);
        EXPECT_EQ(s.room(), "room_mainMenu") << script;
        runTo(22);
        ASSERT_EQ(s.room(), "level1") << script;
        EXPECT_EQ(s.game().g.gameMode, GameMode::arcade);
        runTo(100);
        EXPECT_EQ(s.game().g.pause, 1) << script;
        runTo(111);
        const GameGlobals& g = s.game().g;
        const double deaths = g.deaths, clock = g.timeCounter;
        EXPECT_EQ(g.timer, 1) << "the run's first thrust happened";
        EXPECT_GT(clock, 0);
        runTo(112);
        EXPECT_EQ(s.room(), "room_mainMenu");
        EXPECT_TRUE(std::filesystem::exists(dir + "/orbivaneQuickSave.sav"));
        runTo(120);
        EXPECT_EQ(s.room(), "room_loadSave");
        s.game().g.deaths = 99;  // whatever happened since, LOAD takes the saved counters
        runTo(124);
        ASSERT_EQ(s.room(), "level1") << script;
        EXPECT_EQ(g.gameMode, GameMode::arcade);
        EXPECT_EQ(g.deaths, deaths);
        EXPECT_EQ(g.timeCounter, clock);
        runTo(130);
        EXPECT_EQ(g.timeCounter, clock + 6) << "the saved clock runs from the level's first frame";
        EXPECT_EQ(s.count("player"), 1);
    }
}

}  // namespace
}  // namespace orb::test
