// The level HUD, read from the text it drew.
#include <string>
#include <vector>

#include "scenario.hpp"
#include "text_log.hpp"

namespace orb::test {
namespace {

using Lines = std::vector<std::string>;

// Puts "--set" in front of each assignment, so two sets add four arguments. The scenario comes
// back already one frame in, and a log attached later records the frames after that.
Scenario hudRoom(std::vector<std::string> sets) {
    std::vector<std::string> args = {"--room-file", fixture("level/hud.room"), "--room", "testRoom"};
    for (const auto& s : sets) args.insert(args.end(), {"--set", s});
    Scenario s(args);
    s.run(1);
    return s;
}

// The log must exist before the frame runs, or it would miss the text. Each call also moves the
// scenario on by one frame.
Lines drawnInOneFrame(Scenario& s) {
    TextLog log(s.game().canvas);
    s.run(1);
    return log.texts();
}

TEST(Hud, LinesOfEveryMode) {
    struct Case { const char* mode; const char* solo; Lines lines; };
    // With 7 deaths, arcade shows 100 - 7 = 93 and challenge 25 - 7 = 18. A timeCounter of 120
    // reads as two seconds at 60 counts a second, with the raw count after the bar.
    const Case cases[] = {
        {"unlimited", "practice", {"REMAINING: 3"}},
        {"arcade", "practice", {"REMAINING: 3", "LIVES: 93"}},
        {"challenge", "practice", {"REMAINING: 3", "LIVES: 18"}},
        {"speedrun", "practice", {"REMAINING: 3", "TIME: 00:02.00 | 120"}},
        {"solo", "practice", {"REMAINING: 3"}},
        {"solo", "yolo", {"REMAINING: 3"}},
        {"solo", "solospeedrun", {"REMAINING: 3", "TIME: 00:02.00 | 120"}},
    };
    for (const Case& c : cases) {
        // The ship waits, so the run clock keeps the value set here.
        Scenario s = hudRoom({std::string("gameMode=") + c.mode, std::string("soloMode=") + c.solo, "deaths=7",
                              "timeCounter=120"});
        EXPECT_EQ(drawnInOneFrame(s), c.lines) << c.mode << "/" << c.solo;
    }
}

TEST(Hud, LivesPastTheLimitShowNegative) {
    // The count is not held at zero: 100 - 124 gives -24, while 25 - 25 below lands exactly on 0.
    Scenario arcade = hudRoom({"gameMode=arcade", "deaths=124"});
    EXPECT_EQ(drawnInOneFrame(arcade), (Lines{"REMAINING: 3", "LIVES: -24"}));
    Scenario challenge = hudRoom({"gameMode=challenge", "deaths=25"});
    EXPECT_EQ(drawnInOneFrame(challenge), (Lines{"REMAINING: 3", "LIVES: 0"}));
}

TEST(Hud, BeforeTheFirstThrustOfASpeedrunTheClockReadsZero) {
    Scenario s = hudRoom({"gameMode=speedrun"});
    EXPECT_EQ(drawnInOneFrame(s), (Lines{"REMAINING: 3", "TIME: 00:00.00 | 0"}));
}

TEST(Hud, HideHudDrawsNothingInEveryMode) {
    for (const char* mode : {"unlimited", "arcade", "challenge", "speedrun", "solo"}) {
        // solospeedrun would give the solo row a TIME line, so its empty result comes from
        // hideHud.
        Scenario s = hudRoom({std::string("gameMode=") + mode, "soloMode=solospeedrun", "hideHud=1"});
        EXPECT_TRUE(drawnInOneFrame(s).empty()) << mode;
    }
}

TEST(Hud, CountsDownAsPickupsGoAndReadsZeroDuringTheWinFade) {
    Scenario s = hudRoom({"gameMode=unlimited"});
    for (Entity* p : s.all("collectible")) s.game().rt.destroy(*p);
    // This frame lets the game notice that no pickup is left and create the win entity, so the
    // text below is read during the fade.
    s.run(1);
    ASSERT_EQ(s.count("win"), 1);
    EXPECT_EQ(drawnInOneFrame(s), (Lines{"REMAINING: 0"}));
}

TEST(Hud, StandsInTheTopLeftCornerOneLineUnderTheOther) {
    Scenario s = hudRoom({"gameMode=arcade"});
    TextLog log(s.game().canvas);
    s.run(1);
    // Stops the test here unless both lines exist, since they are indexed next.
    ASSERT_EQ(log.lines().size(), 2u);
    const DrawnText &first = log.lines()[0], &second = log.lines()[1];
    EXPECT_LT(first.x, 16);
    EXPECT_LT(first.y, 16);
    EXPECT_EQ(second.x, first.x);
    EXPECT_GE(second.y - first.y, 8) << "no overlap with the 6 px font and its outline";
}

}  // namespace
}  // namespace orb::test
