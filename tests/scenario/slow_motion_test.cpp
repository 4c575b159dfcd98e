// Slow motion: the frame rate's steps, where it is offered, its after-images and what one
// frame of it closes for the rest of the run.
#include <string>
#include <vector>

#include "scenario.hpp"

namespace orb::test {
namespace {

// Holds and releases the slow motion key by script and follows the frame rate, the slowTimer count
// and the after-images frame by frame. The helper runs one frame before it returns, so a script
// line for frame 2 acts in the first frame a test runs itself. The rate and the after-images pass
// once the key is up, while slowTimer stays, and the tests at the end check what a count of 1
// costs later in the run.
Scenario inRoom(const std::string& file, const std::string& room, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--room-file", fixture(file), "--room", room};
    args.insert(args.end(), extra.begin(), extra.end());
    Scenario s(args);
    s.run(1);  // the first frame ends in the room
    return s;
}

// Looks through the sounds playing at this moment, so it has to be asked soon after the press.
bool plays(Scenario& s, int sound) {
    for (const auto& p : s.game().audio().playing())
        if (p.sound == sound) return true;
    return false;
}

TEST(SlowMotion, HoldingStepsTheRateDownTo30AndReleaseRestores60AtOnce) {
    Scenario s = inRoom("flight/open_room.room", "testRoom", {"--set", "gameMode=unlimited"});
    s.script("2 down X\n22 up X\n");
    std::vector<double> rates;
    for (int i = 0; i < 20; ++i) {
        s.run(1);
        rates.push_back(s.game().rt.fps());
        if (i == 0) {
            EXPECT_TRUE(plays(s, 8)) << "the press plays sound 8";
        }
    }
    // Each held frame takes 2 off the rate, starting from 60: the first gives 58 and the fifteenth
    // 30, where it stays. The 20 frames run are frames 2 to 21, just before the release in 22.
    const std::vector<double> expected = {58, 56, 54, 52, 50, 48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 30, 30, 30, 30, 30};
    EXPECT_EQ(rates, expected);
    EXPECT_EQ(s.game().g.slowTimer, 20);
    EXPECT_EQ(s.count("slowTrace"), 10) << "one after-image a frame, each gone after 10 frames";
    s.run(1);
    EXPECT_EQ(s.game().rt.fps(), 60);
    EXPECT_EQ(s.game().g.slowTimer, 20) << "the release frame does not count";
    // The last after-image was made in the final held frame, so by now its ten frames are over.
    s.run(10);
    EXPECT_EQ(s.count("slowTrace"), 0);
}

TEST(SlowMotion, AfterImageCopiesTheShipAndFadesOverTenFrames) {
    Scenario s = inRoom("flight/open_room.room", "testRoom");
    s.script("2 down X\n3 up X\n");
    s.run(1);
    Entity* ship = s.first("player");
    Entity* trace = s.first("slowTrace");
    ASSERT_NE(trace, nullptr);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(trace->sprite, ship->sprite);
    EXPECT_EQ(trace->x, ship->x);
    EXPECT_EQ(trace->y, ship->y);
    EXPECT_EQ(trace->angle, ship->angle);
    EXPECT_EQ(trace->depth, 100);
    EXPECT_DOUBLE_EQ(trace->alpha, 0.25);
    s.run(9);
    ASSERT_EQ(s.count("slowTrace"), 1);
    // Nine steps of 0.025 bring 0.25 down to 0.025, and the tenth leaves nothing to draw.
    EXPECT_NEAR(trace->alpha, 0.025, 1e-9);
    s.run(1);
    EXPECT_EQ(s.count("slowTrace"), 0);
}

TEST(SlowMotion, OfferedOnlyOutsideTheTimedModes) {
    struct Case { const char* mode; const char* solo; bool offered; };
    // solospeedrun counts only when the game mode is solo: with arcade the same setting still
    // leaves slow motion on offer.
    const Case cases[] = {{"unlimited", "practice", true},   {"arcade", "practice", true},
                          {"solo", "practice", true},        {"solo", "yolo", true},
                          {"challenge", "practice", false},  {"speedrun", "practice", false},
                          {"solo", "solospeedrun", false},   {"arcade", "solospeedrun", true}};
    for (const Case& c : cases) {
        Scenario s = inRoom("flight/open_room.room", "testRoom",
                            {"--set", std::string("gameMode=") + c.mode, "--set", std::string("soloMode=") + c.solo});
        s.script("2 down X\n");
        s.run(5);
        const std::string what = std::string(c.mode) + "/" + c.solo;
        // Five held frames at 2 each bring 60 down to 50.
        EXPECT_EQ(s.game().rt.fps(), c.offered ? 50 : 60) << what;
        EXPECT_EQ(s.game().g.slowTimer, c.offered ? 5 : 0) << what;
        EXPECT_EQ(s.count("slowTrace"), c.offered ? 5 : 0) << what;
        EXPECT_EQ(plays(s, 8), c.offered) << what;
    }
}

TEST(SlowMotion, ADeathRestores60AndTheNewShipSlowsAgainFrom60) {
    Scenario s = inRoom("flight/wall_below.room", "testRoom");
    s.script("2 down X\n2 down Space\n3 up Space\n");
    // Marks that no death has been seen yet; the count itself is never negative, so -1 cannot be
    // mistaken for one.
    double timerAtDeath = -1;
    int explosionFrames = 0;
    for (int i = 0; i < 200; ++i) {
        s.run(1);
        if (s.count("death") == 1) {
            if (timerAtDeath < 0) timerAtDeath = s.game().g.slowTimer;
            ++explosionFrames;
            EXPECT_EQ(s.game().rt.fps(), 60) << "frame " << s.frame();
            EXPECT_EQ(s.game().g.slowTimer, timerAtDeath) << "no count during the explosion";
        } else if (explosionFrames > 0) {
            // The loop leaves in the new ship's first frame, which already slowed once because X
            // is still held. That gives the 58 below, and it is the first of the two counts added
            // to timerAtDeath at the end.
            break;  // the new ship waits at the start point
        }
    }
    ASSERT_GT(explosionFrames, 0) << "the ship never died";
    ASSERT_EQ(s.count("player"), 1);
    EXPECT_EQ(s.game().rt.fps(), 58);
    s.run(1);
    EXPECT_EQ(s.game().rt.fps(), 56);
    EXPECT_EQ(s.game().g.slowTimer, timerAtDeath + 2);
}

TEST(SlowMotion, PauseRestores60OnItsFirstFrame) {
    Scenario s = inRoom("flight/open_room.room", "level2");
    s.script("2 down X\n7 down Escape\n8 up Escape\n");
    s.run(5);
    // X is held in frames 2 to 6, five steps of 2 from 60. Frame 7 is then the one that presses
    // Escape, with X still down.
    EXPECT_EQ(s.game().rt.fps(), 50);
    s.run(1);
    EXPECT_EQ(s.game().g.pause, 1);
    EXPECT_EQ(s.game().rt.fps(), 60);
    // X stays held through the pause, so an equal value five frames later shows that the pause
    // itself stops the count.
    const double held = s.game().g.slowTimer;
    s.run(5);
    EXPECT_EQ(s.game().rt.fps(), 60);
    EXPECT_EQ(s.game().g.slowTimer, held);
}

TEST(SlowMotion, OneFrameKeepsTheGateShutForTheRestOfTheRun) {
    std::vector<std::string> args = {"--room-file", fixture("flight/open_room.room"), "--room-file",
                                     fixture("secrets/gate_aside.room"), "--room", "testRoom",
                                     "--set", "secretCollectibles=10"};
    Scenario s(args);
    s.run(1);
    // One frame has already run, so the three below end with frame 4, the release: just frame 3 is
    // slow and the count is 1.
    s.script("3 down X\n4 up X\n");
    s.run(3);
    EXPECT_EQ(s.game().g.slowTimer, 1);
    // The slow frame was spent in another room, so its effect has to outlast the room change.
    s.game().rt.gotoRoom(s.game().rt.roomIndex("level11"));
    s.run(1);
    EXPECT_EQ(s.room(), "level11");
    EXPECT_EQ(s.count("secretGate"), 0);
    EXPECT_EQ(s.game().g.gateLive, 0);
}

}  // namespace
}  // namespace orb::test

namespace orb::test {
namespace {

TEST(SlowMotion, OneFrameCostsTheNoSlowMotionAchievementAtTheLevelEnd) {
    // Both passes win the level in the same way and differ in the single slow frame, so the
    // achievement can depend on nothing else.
    for (int slowFrames : {0, 1}) {
        Scenario s = inRoom("flight/open_room.room", "testRoom", {"--set", "gameMode=unlimited"});
        keepAsShipped(s);
        if (slowFrames > 0) s.script("2 down X\n3 up X\n");
        s.run(3);
        EXPECT_EQ(s.game().g.slowTimer, slowFrames);
        // With the collectibles gone the level is won without flying through it, and the loop
        // below waits for the win to leave the room.
        for (Entity* p : s.all("collectible")) s.game().rt.destroy(*p);
        for (int i = 0; i < 80 && s.room() == "testRoom"; ++i) s.run(1);
        ASSERT_NE(s.room(), "testRoom") << "the level was won and left";
        EXPECT_EQ(s.game().g.ach[6], slowFrames == 0 ? 1 : 0) << slowFrames;
    }
}

}  // namespace
}  // namespace orb::test
