// The ship's states: the hazard test in every state, the explosion and respawn, lives by
// mode, the debug key, the exhaust by ship and the long-thrust achievement.
#include "game/ship/ship_fields.hpp"
#include "own_fields.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// Flies the ship in small fixture rooms and checks its state after an exact number of frames. Keys
// come from scripts whose lines name a frame, a direction and a key, and s.run() then advances the
// game by that many frames, so the counts in both must be changed together. The helper here hands
// back a game that has not run a frame yet, which is why many tests begin with two frames: the
// ship takes its first step in the second. Entity pointers are fetched again after a respawn,
// since the ship that comes back is a new entity.
Scenario inRoom(const std::string& file, const std::string& room, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--room-file", fixture(file), "--room", room};
    args.insert(args.end(), extra.begin(), extra.end());
    return Scenario(args);
}

TEST(ShipState, WaitingShipOnAHazardExplodesAndComesBackEvery30Frames) {
    Scenario s = inRoom("flight/start_on_wall.room", "testRoom");
    s.run(2);  // first ship step: touches the wall while waiting
    EXPECT_EQ(s.game().g.deaths, 1);
    ASSERT_EQ(s.count("death"), 1);
    EXPECT_EQ(s.count("player"), 0);
    Entity* d = s.first("death");
    EXPECT_EQ(d->depth, -999);
    EXPECT_EQ(d->sprite->name, "spr_blast_hr");
    s.run(1);
    EXPECT_NEAR(d->xscale, 0.45, 1e-9);
    EXPECT_NEAR(d->alpha, 0.95, 1e-9);
    // Frames add up from the death: 1 and 9 make 10 here, 19 more make 29, and the single one
    // after that is the 30th, which brings the new ship. `d` is not used past this point, as the
    // explosion is about to go.
    s.run(9);
    EXPECT_NEAR(d->xscale, 11.25, 1e-9);
    s.run(19);  // 29 frames of explosion
    EXPECT_EQ(s.count("player"), 0);
    s.run(1);   // the 30th: a fresh ship, which touches the wall again on its next step
    EXPECT_EQ(s.count("player"), 1);
    EXPECT_EQ(s.first("player")->fieldsOf<ShipFields>().playState, PlayState::startMode);
    s.run(1);
    EXPECT_EQ(s.game().g.deaths, 2);
}

TEST(ShipState, TheHazardTestStillRunsOnTheWinFrame) {
    Scenario s = inRoom("flight/won_on_wall.room", "testRoom");
    s.run(2);
    EXPECT_EQ(s.count("win"), 1);
    EXPECT_EQ(s.count("death"), 1) << "the fading ship touched the wall and exploded";
    EXPECT_EQ(s.game().g.deaths, 1);
    // Both the win and the explosion are running now. The room has to change even so, which shows
    // that the death does not cancel the win or bring the level back.
    s.run(60);
    EXPECT_NE(s.room(), "testRoom") << "the win still ends the level";
}

TEST(ShipState, ParallaxFollowsTheView) {
    Scenario s = inRoom("flight/open_room.room", "testRoom");
    // Thrusting and turning for a while moves the view away from its start, so the layers have
    // offsets worth comparing.
    s.script("2 down Space\n3 down Left\n");
    s.run(40);
    Runtime& rt = s.game().rt;
    // Taken before the frame runs, because afterwards rt.viewX is already the moved view. With a
    // view at 400, the three layers would stand at a quarter, a half and three quarters of it:
    // 100, 200 and 300.
    double vx = rt.viewX, vy = rt.viewY;
    s.run(1);
    // The ship's step places the layers from the view of the frame before the view moves.
    EXPECT_DOUBLE_EQ(rt.layer("highlight")->x, 0.25 * vx);
    EXPECT_DOUBLE_EQ(rt.layer("midLayer")->y, 0.5 * vy);
    EXPECT_DOUBLE_EQ(rt.layer("backgroundLayer")->x, 0.75 * vx);
}

TEST(ShipState, GlowSitsOnTheShipAndHidesWhileItExplodes) {
    // The slow motion tests win a level by destroying its collectibles, so the one placed here
    // keeps this room from being won while the ship falls.
    Scenario g({"--room-file",
                writeRoom("wall 0 150 xscale=12 yscale=2\nplayer 192 100\nplayerGlow 0 0\ncollectible 20 20\n"),
                "--room", "testRoom"});
    g.script("2 down Space\n3 up Space\n");
    g.run(3);
    Entity* glow = g.first("playerGlow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->x, g.first("player")->x);
    EXPECT_EQ(glow->y, g.first("player")->y);
    for (int i = 0; i < 80 && g.count("death") == 0; ++i) g.run(1);
    // The loop stops in the frame the explosion appears; one more frame gives the glow a step in
    // which it finds the ship gone.
    g.run(1);
    EXPECT_EQ(glow->x, -300);
    EXPECT_EQ(glow->y, -300);
}

TEST(ShipState, FlyingShipFallsIntoTheFloor) {
    Scenario s = inRoom("flight/wall_below.room", "testRoom");
    s.script("2 down Space\n3 up Space\n");
    // The limit of 80 frames keeps a ship that never lands from hanging the test; the check below
    // then fails instead.
    for (int i = 0; i < 80 && s.game().g.deaths == 0; ++i) s.run(1);
    EXPECT_EQ(s.game().g.deaths, 1);
    EXPECT_EQ(s.count("death"), 1);
    // Respawn: a waiting ship at the start point, and the view jumps to it.
    s.run(30);
    Entity* p = s.first("player");
    ASSERT_NE(p, nullptr);
    // No key is pressed after frame 3, so the new ship stays waiting and one more frame must not
    // move it.
    s.run(1);
    EXPECT_EQ(p->x, 192);
    EXPECT_EQ(p->y, 100);
}

// The explosion's shards fall, come to rest on the floor they died on, and go a while later.
TEST(ShipState, DebrisOfADeathSettlesOnTheFloorAndFades) {
    Scenario s = inRoom("flight/wall_below.room", "testRoom");
    s.script("2 down Space\n3 up Space\n");
    for (int i = 0; i < 80 && s.game().g.deaths == 0; ++i) s.run(1);
    ASSERT_GT(s.count("shipDebris"), 0);
    s.run(200);
    const auto shards = s.all("shipDebris");
    ASSERT_FALSE(shards.empty()) << "shards that land stay a while";
    for (Entity* d : shards) {
        EXPECT_GT(ownField(*d, "resting"), 0) << d->x;
        EXPECT_LT(d->y, 150) << "on the floor's top, never in it";
        EXPECT_GT(d->y, 140);
    }
    // The respawned ship waits without input, so no second explosion adds shards while the first
    // ones fade.
    s.run(600);
    EXPECT_EQ(s.count("shipDebris"), 0);
}

TEST(ShipState, LivesByMode) {
    struct Case { const char* mode; const char* solo; double deathsBefore; const char* roomAfter; };
    // The death in the room adds one before the limit is tested: 99 becomes 100 and ends an arcade
    // run, 98 becomes 99 and does not. 110 becomes 111 and plays on, so the limit is met by being
    // equal to it and not by being above it.
    const Case cases[] = {
        {"arcade", "practice", 99, "room_gameOver"},
        {"arcade", "practice", 98, "testRoom"},
        {"challenge", "practice", 24, "room_gameOver"},
        {"challenge", "practice", 23, "testRoom"},
        {"unlimited", "practice", 500, "testRoom"},
        {"speedrun", "practice", 500, "testRoom"},
        {"solo", "practice", 500, "testRoom"},
        {"arcade", "practice", 110, "testRoom"},  // pushed past the limit: no limit any more
    };
    for (const Case& c : cases) {
        Scenario s = inRoom("flight/start_on_wall.room", "testRoom",
                            {"--set", std::string("gameMode=") + c.mode, "--set", std::string("soloMode=") + c.solo});
        s.run(1);
        // Set after the first frame and before the second, in which the waiting ship touches the
        // wall. The run below is that one frame of death plus the 30 of the explosion.
        s.game().g.deaths = c.deathsBefore;
        s.run(1 + 30);
        EXPECT_EQ(s.room(), c.roomAfter) << c.mode << " with " << c.deathsBefore;
    }
}

TEST(ShipState, YoloDeathRestartsTheLevelWithCountersCleared) {
    Scenario s = inRoom("flight/start_on_wall.room", "testRoom", {"--set", "gameMode=solo", "--set", "soloMode=yolo"});
    s.run(1);
    GameGlobals& g = s.game().g;
    // Every counter gets a value other than its cleared one, so a counter that the restart forgot
    // would show.
    g.timeCounter = 500, g.timer = 1, g.slowTimer = 9, g.secretCollectibles = 2, g.gateLive = 1;
    s.run(1 + 30);
    EXPECT_EQ(s.room(), "testRoom");
    // The room's name is the same after a plain respawn, so the frame count is what tells a
    // restart from it.
    EXPECT_EQ(s.game().rt.roomFrame(), 0) << "the room was entered again";
    for (double v : {g.deaths, g.timer, g.slowTimer, g.secretCollectibles, g.gateLive}) EXPECT_EQ(v, 0);
    EXPECT_LE(g.timeCounter, 1);
}

TEST(ShipState, DebugKeyAddsDeathsOnRelease) {
    Scenario s = inRoom("flight/open_room.room", "testRoom");
    s.script("3 down L\n5 up L\n7 down L\n8 up L\n");
    // The release is in frame 5, so four frames with the key held add nothing and the fifth adds
    // 24. The second release, in frame 8, makes it 48.
    s.run(4);
    EXPECT_EQ(s.game().g.deaths, 0);
    s.run(1);
    EXPECT_EQ(s.game().g.deaths, 24);
    s.run(3);
    EXPECT_EQ(s.game().g.deaths, 48);
}

TEST(ShipState, ExhaustByShip) {
    struct Case { int ship; const char* image; double scale, alpha; };
    // Scale and alpha are those after the puff's first change, not the ones it was made with.
    const Case cases[] = {
        {73, "spr_blast_hr", 0.045, 0.9},       {81, "spr_blast_hr", 0.049, 0.499},
        {76, "spr_blast_prism", 0.04, 0.9},     {82, "spr_blast_vesper", 0.095, 0.9},
        {86, "spr_blast_coins", 0.195, 0.9},    {75, "spr_blast_lancer", 0.95, 0.9},
        {80, "spr_blast_kestrel", 0.875, 1.0},
    };
    for (const Case& c : cases) {
        Scenario s = inRoom("flight/open_room.room", "testRoom", {"--set", "shipSprite=" + std::to_string(c.ship)});
        s.script("2 down Space\n3 up Space\n");
        s.run(2);  // the puff is made in frame 2 and changes first in frame 3
        ASSERT_EQ(s.count("blast"), 1) << c.ship;
        s.run(1);
        Entity* b = s.first("blast");
        ASSERT_NE(b, nullptr) << c.ship;
        EXPECT_EQ(b->sprite->name, c.image) << c.ship;
        EXPECT_NEAR(b->xscale, c.scale, 1e-9) << c.ship;
        EXPECT_NEAR(b->alpha, c.alpha, 1e-9) << c.ship;
    }
}

TEST(ShipState, ExhaustSitsBehindTheShip) {
    Scenario s = inRoom("flight/open_room.room", "testRoom");
    s.script("2 down Space\n3 up Space\n");
    s.run(2);
    Entity* b = s.first("blast");
    ASSERT_NE(b, nullptr);
    // The offset comes from the image itself, so the test keeps holding if the ship's picture gets
    // another origin.
    const Image* ship = s.game().image("spr_ship_default");
    EXPECT_NEAR(b->x, 1000, 1e-9);
    // Heading up: the puff is oy below the ship, placed before the fall of that step.
    EXPECT_NEAR(b->y, 1000 + ship->originY, 1e-9);
    EXPECT_EQ(b->depth, 5);
}

TEST(ShipState, RideTheCircleAfter1800UnbrokenThrustFrames) {
    struct Case { const char* file; const char* room; std::string script; int frames; bool unlocked; };
    // Space goes down in frame 2, so 1801 frames hold 1800 of thrust and 1800 hold one too few. In
    // the third case a single frame without thrust at 1000 starts the count again, and in the last
    // the full count is reached in a room where it earns nothing.
    const Case cases[] = {
        {"flight/level10_open.room", "level10", "2 down Space\n", 1801, true},
        {"flight/level10_open.room", "level10", "2 down Space\n", 1800, false},
        {"flight/level10_open.room", "level10", "2 down Space\n1000 up Space\n1001 down Space\n", 1802, false},
        {"flight/open_room.room", "testRoom", "2 down Space\n", 1801, false},
    };
    for (const Case& c : cases) {
        Scenario s = inRoom(c.file, c.room);
        keepAsShipped(s);
        // Keep the ship circling inside the room.
        s.script(c.script + "2 down Left\n");
        s.run(c.frames);
        EXPECT_EQ(s.game().g.ach[4], c.unlocked ? 1 : 0) << c.room << " " << c.frames;
    }
}

}  // namespace
}  // namespace orb::test
