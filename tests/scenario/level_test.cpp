// Level lifecycle, the run clock and the view.
#include <cmath>

#include "base/math.hpp"
#include "game/core/palettes.hpp"
#include "game/modes/time_text.hpp"
#include "game/ship/ship_fields.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// Runs small fixture rooms and real levels frame by frame and checks entity counts, global
// counters, layer tints and the view position. inRoom spends frame 1 on entering the room, so a
// test's next run(1) is frame 2, the first frame the level's entities play. Scripts number their
// frames from the scenario's start, which is why a first thrust is often placed on frame 3. Colour
// and time conversion are checked as plain functions beside the scenarios that rely on them.
Scenario inRoom(const std::string& file, const std::string& room, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--room-file", fixture(file), "--room", room};
    args.insert(args.end(), extra.begin(), extra.end());
    Scenario s(args);
    s.run(1);  // the first frame ends in the room
    return s;
}

// Frame 2 both creates the win and swaps the player for player_fade, so the two counts are checked
// after the same step.
TEST(Level, WithoutPickupsTheLevelIsWonOnTheShipsFirstFrame) {
    Scenario s = inRoom("flight/no_pickups.room", "testRoom");
    s.run(1);
    EXPECT_EQ(s.count("win"), 1);
    EXPECT_EQ(s.count("player"), 0);
    EXPECT_EQ(s.count("player_fade"), 1);
    EXPECT_EQ(s.game().g.timer, 0) << "no thrust happened";
    // The win frame is the fade's first; on its 61st the level ends and the next room begins.
    s.run(59);
    EXPECT_EQ(s.room(), "testRoom");
    s.run(1);
    EXPECT_EQ(s.room(), "room_mainMenu");
    EXPECT_EQ(s.game().g.lastLevelName, "testRoom");
}

// Both pickups must go in frame 2, though the win comes only in frame 3. The frame between them is
// part of what is checked.
TEST(Level, TwoPickupsInOneFrameBothBurstAndTheWinFollows) {
    Scenario s = inRoom("flight/two_pickups.room", "testRoom");
    s.run(1);
    EXPECT_EQ(s.count("collectible"), 0);
    EXPECT_EQ(s.count("collectibleGot"), 2);
    EXPECT_EQ(s.count("win"), 0);
    s.run(1);
    EXPECT_EQ(s.count("win"), 1);
    // Bursts grow and fade, gone after 10 frames.
    Entity* burst = s.first("collectibleGot");
    // The burst is read now, because after the nine further frames it no longer exists and only
    // the count can be checked.
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(burst->xscale, 1.4, 1e-9);
    s.run(9);
    EXPECT_EQ(s.count("collectibleGot"), 0);
}

// The expected turn is a multiple of the pickup's own turnspeed, read from its fields, because
// that speed is only known to lie between 1.25 and 3.75 in either direction. With six left and a
// turnspeed of 2, one frame must turn the pickup by 3.5 * 2 = 7.
TEST(Level, PickupSpinAndGlowGrowAsFewerAreLeft) {
    Scenario s = inRoom("level/pickups7.room", "testRoom");
    struct Row { int left; double turns, glow; };
    const Row rows[] = {{7, 3, 1.15}, {6, 3.5, 1.35}, {5, 4, 1.5}, {4, 4.5, 1.75}, {3, 5, 2}, {2, 6, 3}, {1, 6, 4}};
    for (const Row& r : rows) {
        auto pickups = s.all("collectible");
        // The rows run from 7 down to 1, so each pass only has to remove pickups. They go from the
        // back, which keeps the front one for measuring.
        while (int(pickups.size()) > r.left) {
            s.game().rt.destroy(*pickups.back());
            pickups.pop_back();
        }
        Entity* p = pickups.front();
        double before = p->angle;
        s.run(1);
        auto& f = *p->fields;
        // visit hands over the fields by name, and the visitor copies the two it knows. The text
        // override is empty because no text field matters here.
        struct Read : FieldVisitor {
            double turnspeed = 0, imageScale = 0;
            void real(const char* n, double& v) override {
                if (std::string(n) == "turnspeed") turnspeed = v;
                if (std::string(n) == "imageScale") imageScale = v;
            }
            void text(const char*, std::string&) override {}
        } read;
        f.visit(read);
        EXPECT_NEAR(p->angle - before, r.turns * read.turnspeed, 1e-9) << r.left;
        EXPECT_DOUBLE_EQ(read.imageScale, r.glow) << r.left;
        EXPECT_GE(std::fabs(read.turnspeed), 1.25);
        EXPECT_LE(std::fabs(read.turnspeed), 3.75);
    }
}

TEST(Level, StartSetsPaletteStartPointAndFadeIn) {
    Scenario s = inRoom("level/secretLevel1.room", "secretLevel1");
    const GameGlobals& g = s.game().g;
    EXPECT_EQ(g.solidColor, hexColor(0xAFA218)) << "unlisted levels take the level5 palette";
    EXPECT_EQ(s.game().rt.layer("midLayer")->tint, hexColor(0x0E6969));
    EXPECT_EQ(g.startX, 576);
    EXPECT_EQ(g.startY, 324);
    ASSERT_EQ(s.count("levelFadeIn"), 1);
    s.run(1);
    EXPECT_NEAR(s.first("levelFadeIn")->alpha, 1.0, 1e-9);
    // With the frame above this makes ten, the whole life of the cover.
    s.run(9);
    EXPECT_EQ(s.count("levelFadeIn"), 0) << "the cover is gone after 10 frames";
}

TEST(Level, TakingEveryPickupOfARealLevelLeadsToTheNextLevel) {
    Scenario s({"--room", "level1"});
    s.run(1);
    GameGlobals& g = s.game().g;
    // The waiting ship stands on its start point; moving the start point onto each pickup in
    // turn takes them one by one.
    while (Entity* p = s.first("collectible")) {
        g.startX = p->x;
        g.startY = p->y;
        // Each pass must take the pickup the ship was moved onto, as the loop ends only when none
        // is left.
        s.run(1);
    }
    s.run(1);
    ASSERT_EQ(s.count("win"), 1);
    EXPECT_EQ(s.game().g.deaths, 0);
    // The win frame is the first of the fade, so 60 more reach the 61st, on which the room
    // changes.
    s.run(60);
    EXPECT_EQ(s.room(), "level2");
    // After the change lastLevelPlayed already holds the level just entered, while lastLevelName
    // still holds the one just left.
    EXPECT_EQ(g.lastLevelPlayed, 2);
    EXPECT_EQ(g.lastLevelName, "level1");
    EXPECT_EQ(s.count("player"), 1);
    EXPECT_EQ(s.count("levelFadeIn"), 1);
}

TEST(Level, PalettesByRoom) {
    {
        Scenario s = inRoom("level/level1.room", "level1");
        // Palettes tint in the runtime form, as hexColor gives it.
        EXPECT_EQ(s.game().g.solidColor, hexColor(0xA6DE66));
        EXPECT_EQ(s.game().rt.layer("highlight")->tint, hexColor(0x5AD784));
        EXPECT_EQ(s.game().rt.layer("backgroundLayer")->tint, hexColor(0x460F1D));
    }
    {
        Scenario s({"--room", "secretLevel5"});
        s.run(1);
        ASSERT_EQ(s.room(), "secretLevel5");
        Runtime& r = s.game().rt;
        EXPECT_EQ(r.layer("highlight")->tint, hexColor(0x0F3C97));
        EXPECT_EQ(r.layer("midLayer")->tint, hexColor(0x0F3C97));
        EXPECT_EQ(r.layer("backgroundLayer")->tint, hexColor(0x0F3C97));
    }
    {
        // Leaving a level for a menu keeps the level's solid colour; the menu tints its layers.
        Scenario s({"--room", "level7"});
        s.run(1);
        // The following run(1) carries out the room change, so the room and tints are checked
        // after it.
        s.game().rt.gotoRoom(s.game().rt.roomIndex("room_gameSelect"));
        s.run(1);
        EXPECT_EQ(s.room(), "room_gameSelect");
        EXPECT_EQ(s.game().g.solidColor, hexColor(0x33BC88));
        EXPECT_EQ(s.game().rt.layer("midLayer")->tint, hexColor(0x9B8858)) << "the level1 palette";
    }
}

// The first and third of the low three bytes change places and the middle one stays: 0x12 and 0x56
// swap around 0x34. Anything above 24 bits is dropped, as 0xAB is in the last line.
TEST(Level, HexColor) {
    EXPECT_EQ(hexColor(0x123456), 0x563412u);
    EXPECT_EQ(hexColor(0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(hexColor(0xAB123456), 0x563412u);
}

TEST(Level, Level1RecordsItsPlace) {
    Scenario s = inRoom("level/level1.room", "level1");
    EXPECT_EQ(s.game().g.lastLevelPlayed, 1);
}

// Frames count at 60 a second and hundredths are cut, not rounded: 59 frames are 0.983 s and give
// 98. The short form leaves the hundredths unpadded, so 1 frame reads .1 while 6 frames read .10.
// Minutes run past 59 without an hours part, as in 100:00 for 360000 frames.
TEST(TimeText, BothForms) {
    struct Case { double frames; const char* clock; const char* shortForm; };
    const Case cases[] = {{0, "00:00.00", "00:00.0"},     {1, "00:00.01", "00:00.1"},   {6, "00:00.10", "00:00.10"},
                          {59, "00:00.98", "00:00.98"},   {60, "00:01.00", "00:01.0"},  {61, "00:01.01", "00:01.1"},
                          {2700, "00:45.00", "00:45.0"},  {3599, "00:59.98", "00:59.98"}, {3600, "01:00.00", "01:00.0"},
                          {3930, "01:05.50", "01:05.50"}, {36000, "10:00.00", "10:00.0"}, {360000, "100:00.00", "100:00.0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(timeText(c.frames, true), c.clock) << c.frames;
        EXPECT_EQ(framesToTimeDisp(c.frames), c.shortForm) << c.frames;
    }
}

TEST(RunClock, StartsWithTheFirstThrustAndRunsThroughAnExplosion) {
    Scenario s = inRoom("flight/wall_below.room", "testRoom");
    const GameGlobals& g = s.game().g;
    s.run(10);
    EXPECT_EQ(g.timeCounter, 0) << "no clock before the first thrust";
    s.script("12 down Space\n13 up Space\n");
    s.run(1);  // frame 12: the thrust, counted at the end of the frame
    EXPECT_EQ(g.timeCounter, 1);
    // The limit of 100 frames makes a ship that never hits the wall fail the next assertion
    // instead of looping forever.
    for (int i = 0; i < 100 && g.deaths == 0; ++i) s.run(1);
    ASSERT_EQ(g.deaths, 1);
    double atDeath = g.timeCounter;
    s.run(20);
    EXPECT_EQ(g.timeCounter, atDeath + 20) << "the clock runs while the ship explodes";
    EXPECT_EQ(g.timeDisp, timeText(g.timeCounter, true));
}

TEST(RunClock, StopsInTheWinFade) {
    Scenario s = inRoom("level/one_pickup_on_path.room", "testRoom");
    // The thrust is never released, so the ship keeps going until it meets the pickup.
    s.script("3 down Space\n");
    for (int i = 0; i < 60 && s.count("win") == 0; ++i) s.run(1);
    ASSERT_EQ(s.count("win"), 1);
    double atWin = s.game().g.timeCounter;
    // Thirty frames stay well inside the 61-frame fade, so the clock is read while the level is
    // still open.
    s.run(30);
    EXPECT_EQ(s.game().g.timeCounter, atWin);
}

TEST(View, EasesAfterTheShipAndJumpsWhileItWaits) {
    Scenario s = inRoom("flight/open_room.room", "testRoom");
    Runtime& rt = s.game().rt;
    s.run(1);
    // Waiting at (1000, 1000): centred at once.
    EXPECT_DOUBLE_EQ(rt.viewX, 1000 - 192.0);
    EXPECT_DOUBLE_EQ(rt.viewY, 1000 - 108.0);
    // The view is 384 by 216, hence the 192 and 108 above. Right is held from frame 3 to frame 32,
    // and the measured frame is 43.
    s.script("3 down Space\n3 down Right\n33 up Right\n");
    s.run(40);
    Entity* p = s.first("player");
    // Heading right at full speed: the target lies 20 frames of motion ahead.
    double before = rt.viewX;
    s.run(1);
    // The target uses the ship as it stands after the frame, so the view must be moved after the
    // ship. Each frame closes a tenth of the gap: with the target 50 away, the view moves 5.
    double tx = p->x + 20 * p->speed * dcos(p->direction) - 192;
    EXPECT_NEAR(rt.viewX, before + 0.1 * (tx - before), 1e-9);
}

TEST(View, TargetsClampToTheRoom) {
    Scenario s = inRoom("level/small_room.room", "testRoom");
    s.script("3 down Space\n3 down Left\n");
    for (int i = 0; i < 40; ++i) {
        // Checking after each frame also catches a view that leaves the room briefly and comes
        // back.
        s.run(1);
        EXPECT_EQ(s.game().rt.viewX, 0);
        EXPECT_EQ(s.game().rt.viewY, 0);
    }
}

}  // namespace
}  // namespace orb::test
