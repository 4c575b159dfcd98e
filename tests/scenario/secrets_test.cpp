// Secret pickups, the gate of the secret route and the finale's ghosts and pickup.
#include <string>
#include <vector>

#include "base/math.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// Each test starts a fixture room with chosen globals, steps it frame by frame and checks entity
// counts, entity fields and the game's globals. inRoom does the start and uses up the first frame,
// so a test's own frames count from a room that is already running. The store's call log and the
// list of playing sounds show effects that leave no entity behind. Every Scenario gets an emptied
// save folder, so an achievement earned in one loop pass cannot affect the next.
int storeCalls(Scenario& s, const std::string& call, const std::string& name) {
    int n = 0;
    // The empty check must precede front(), which is undefined on an empty list; a call without
    // text arguments is not counted.
    for (const auto& c : *s.game().store().calls())
        if (c.call == call && !c.textArgs.empty() && c.textArgs.front().second == name) ++n;
    return n;
}

bool plays(Scenario& s, int sound) {
    for (const auto& p : s.game().audio().playing())
        if (p.sound == sound) return true;
    return false;
}

// Values in `extra`, such as --set pairs, go in with the launch arguments, so they are already in
// place when the room starts in the first frame.
Scenario inRoom(const std::string& file, const std::string& room, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--room-file", fixture(file), "--room", room};
    args.insert(args.end(), extra.begin(), extra.end());
    Scenario s(args);
    s.run(1);  // the first frame ends in the room
    return s;
}

// The counter must land on 10 exactly: 8 becomes 9 and earns nothing, 9 becomes 10 and earns ach3,
// 10 becomes 11 and earns nothing again.
TEST(SecretPickup, OnlyTheTenthOfARunEarnsTheAchievement) {
    struct Case { double before; int ach3Calls; };
    for (Case c : {Case{8, 0}, Case{9, 1}, Case{10, 0}}) {
        Scenario s = inRoom("secrets/secret_pickup.room", "testRoom",
                            {"--set", "secretCollectibles=" + std::to_string(int(c.before))});
        // Has to come before the next frame, which is the one that collects the pickup; a fixture
        // layout does not earn achievements otherwise.
        keepAsShipped(s);
        ASSERT_EQ(s.count("secretCollectible"), 1);
        s.run(1);
        EXPECT_EQ(s.count("secretCollectible"), 0) << c.before;
        EXPECT_EQ(s.game().g.secretCollectibles, c.before + 1);
        EXPECT_EQ(storeCalls(s, "setAchievement", "ach3"), c.ach3Calls) << c.before;
        // The flags are indexed from zero, so ach3 sits in ach[2]. The expected call count, 0 or
        // 1, doubles as the flag's value and the number of toasts.
        EXPECT_EQ(s.game().g.ach[2], c.ach3Calls) << c.before;
        EXPECT_EQ(s.count("achievementToast"), c.ach3Calls) << c.before;
        if (c.ach3Calls == 1) {
            EXPECT_EQ(s.game().g.achievementToastString, "Find 10 Collectibles");
        }
        // Expected in all three cases, so the sound belongs to the pickup and not to the
        // achievement.
        EXPECT_TRUE(plays(s, 17)) << c.before;
        EXPECT_EQ(s.count("collectible"), 1) << "the level does not count secret pickups";
        EXPECT_EQ(s.count("win"), 0);
    }
}

TEST(SecretPickup, BrightensTowardWhiteAsTheShipComesNear) {
    Scenario s = inRoom("secrets/secret_glow.room", "testRoom");
    s.run(1);
    auto pickups = s.all("secretCollectible");
    ASSERT_EQ(pickups.size(), 3u);
    const auto solid = std::uint32_t(s.game().g.solidColor);
    auto channel = [](std::uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
    // The names below rely on all() returning the three pickups in this order: above, beside, far.
    const Entity &above = *pickups[0], &beside = *pickups[1], &far = *pickups[2];
    EXPECT_EQ(far.tint, solid);
    // Red, green and blue are compared one by one, since a shift toward white must raise all
    // three; a change of hue could raise one and lower another.
    for (int shift : {0, 8, 16}) {
        EXPECT_GT(channel(above.tint, shift), channel(beside.tint, shift)) << "nearer is brighter";
        EXPECT_GT(channel(beside.tint, shift), channel(solid, shift));
    }
    for (Entity* p : pickups) EXPECT_DOUBLE_EQ(p->alpha, 0.5);
}

// Ten is a minimum here, unlike for the achievement: 12 pickups still give a gate. Nine pickups,
// or ten with slowTimer set, give none.
TEST(SecretGate, StandsOnlyForTenSecretPickupsWithoutSlowMotion) {
    struct Case { const char* pickups; const char* slow; int gates; };
    for (Case c : {Case{"10", "0", 1}, Case{"12", "0", 1}, Case{"9", "0", 0}, Case{"10", "1", 0}}) {
        // gateLive starts at 1 so that the 0 checked in the gateless cases proves the room cleared
        // it.
        Scenario s = inRoom("secrets/gate_aside.room", "level11",
                            {"--set", std::string("secretCollectibles=") + c.pickups, "--set",
                             std::string("slowTimer=") + c.slow, "--set", "gateLive=1"});
        EXPECT_EQ(s.count("secretGate"), c.gates) << c.pickups << " " << c.slow;
        if (c.gates == 0) {
            EXPECT_EQ(s.game().g.gateLive, 0);
        }
    }
}

// One cycle is 30 frames at 0, 20 frames rising by 0.05 (31 to 50), 29 more at 1 (to 79) and 200
// falling by 0.005 (80 to 279), which adds up to 279.
TEST(SecretGate, PulsesWithA279FrameCycle) {
    Scenario s = inRoom("secrets/gate_aside.room", "level11", {"--set", "secretCollectibles=10"});
    Entity* gate = s.first("secretGate");
    ASSERT_NE(gate, nullptr);
    std::vector<double> alpha{gate->alpha};  // alpha[n]: after the gate's n-th frame
    for (int i = 0; i < 600; ++i) {
        s.run(1);
        alpha.push_back(gate->alpha);
    }
    struct Point { int frame; double alpha; };
    // The later points repeat the earlier ones: 310 is 279 + 31 and 589 is 2 * 279 + 31, both at
    // the first rising step of 0.05.
    const Point points[] = {{0, 0},   {30, 0},     {31, 0.05},  {49, 0.95},  {50, 1},   {79, 1},     {80, 0.995},
                            {278, 0.005}, {279, 0}, {309, 0},   {310, 0.05}, {329, 1},  {589, 0.05}};
    for (Point p : points) EXPECT_NEAR(alpha[std::size_t(p.frame)], p.alpha, 1e-9) << "frame " << p.frame;
    // With 601 samples, n runs from 31 to 321, so each compared pair lies exactly one cycle apart.
    for (int n = 31; n + 279 < int(alpha.size()); ++n)
        EXPECT_NEAR(alpha[std::size_t(n + 279)], alpha[std::size_t(n)], 1e-9) << "frame " << n;
}

TEST(FinaleGhosts, OneGhostPerDeathOfTheRunInTheLowerSky) {
    for (int deaths : {0, 57}) {
        Scenario s = inRoom("secrets/ghosts.room", "testRoom", {"--set", "deaths=" + std::to_string(deaths)});
        auto ghosts = s.all("lvfinaleGhost");
        ASSERT_EQ(int(ghosts.size()), deaths);
        for (Entity* g : ghosts) {
            EXPECT_GE(g->x, 0);
            EXPECT_LT(g->x, 384);
            // The slack allows for the upward drift a ghost may already have made in the first
            // frame.
            EXPECT_GE(g->y, 100 - 0.01);
            EXPECT_LT(g->y, 216 - 32);
            EXPECT_EQ(g->depth, 20);
            EXPECT_GE(g->angle, -5);
            EXPECT_LT(g->angle, 15);
            EXPECT_LT(g->alpha, 0.1 + 0.005);
        }
        // Deaths in the finale add none.
        s.game().g.deaths += 3;
        s.run(5);
        EXPECT_EQ(s.count("lvfinaleGhost"), deaths);
    }
}

// The drift must stay between 0.001 and 0.005 a frame, always upward, while the alpha swings
// between about 0 and 0.1.
TEST(FinaleGhosts, FadeInAndOutAndDriftUp) {
    Scenario s = inRoom("secrets/ghosts.room", "testRoom", {"--set", "deaths=1"});
    Entity* ghost = s.first("lvfinaleGhost");
    ASSERT_NE(ghost, nullptr);
    double y = ghost->y, lowest = 1, highest = 0;
    bool turnedDown = false, turnedUp = false;
    double last = ghost->alpha;
    for (int i = 0; i < 600; ++i) {
        s.run(1);
        EXPECT_LT(ghost->y, y);
        EXPECT_GE(y - ghost->y, 0.001 - 1e-12);
        EXPECT_LT(y - ghost->y, 0.005);
        y = ghost->y;
        // A fall counts only once the alpha has been within 0.006 of its 0.1 peak, and a rise only
        // once it has been down to 0.006, so a small wobble midway proves no turn. Both tests use
        // the extremes of the earlier frames, which is why those are updated afterwards.
        turnedDown |= ghost->alpha < last && highest >= 0.1 - 0.006;
        turnedUp |= ghost->alpha > last && lowest <= 0.006;
        lowest = std::min(lowest, ghost->alpha), highest = std::max(highest, ghost->alpha);
        last = ghost->alpha;
    }
    EXPECT_TRUE(turnedDown);
    EXPECT_TRUE(turnedUp);
    EXPECT_LE(highest, 0.1 + 1e-9);
}

// The win takes two frames: the first clears the ordinary pickups and switches the finale pickup
// to image 1, the second creates the win and the player's fade.
TEST(FinalePickup, WinsTheLevelWithOtherPickupsLeft) {
    Scenario s = inRoom("secrets/finale_pickup.room", "testRoom");
    ASSERT_EQ(s.count("collectible"), 2);
    s.run(1);
    EXPECT_EQ(s.count("collectible"), 0);
    Entity* pickup = s.first("finaleCollectible");
    ASSERT_NE(pickup, nullptr) << "the finale pickup itself stays";
    EXPECT_EQ(pickup->frame, 1);
    EXPECT_EQ(s.count("win"), 0);
    s.run(1);
    EXPECT_EQ(s.count("win"), 1);
    EXPECT_EQ(s.count("player_fade"), 1);
}

}  // namespace
}  // namespace orb::test
