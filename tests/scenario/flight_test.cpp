// The ship's flight model, driven through the headless game frame by frame.
#include <cmath>

#include "game/ship/ship_fields.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

// The layout is entered at the end of frame 1; the ship's first step is frame 2.
constexpr int kFirstShipFrame = 2;

// Each test gets a new fixture and so its own game, which is why the scripts can count frames from
// 1. The load is checked in SetUp because a fatal failure there keeps the test body from running.
struct Flight : ::testing::Test {
    Scenario s{{"--room-file", fixture("flight/open_room.room"), "--room", "testRoom"}};
    void SetUp() override { ASSERT_TRUE(s.ok()); }
    Entity& ship() {
        Entity* e = s.first("player");
        EXPECT_NE(e, nullptr);
        return *e;
    }
    ShipFields& fields() { return ship().fieldsOf<ShipFields>(); }
};

TEST_F(Flight, ThrustFromRestSinksHoversThenClimbs) {
    s.script("2 down Space\n");
    s.run(1);
    double y0 = ship().y;
    std::vector<double> dy;
    for (int k = 1; k <= 12; ++k) {
        double before = ship().y;
        s.run(1);
        // Speed gains 0.5 a frame and caps at 5.0 when k is 10, while the fall stays at 1.0. With
        // y growing downward the first moves are 1.0 - 0.5 = 0.5, then 1.0 - 1.0 = 0, then 1.0 -
        // 1.5 = -0.5.
        EXPECT_DOUBLE_EQ(ship().speed, std::min(0.5 * k, 5.0)) << "frame " << k;
        EXPECT_DOUBLE_EQ(fields().vspd, 1.0) << "frame " << k;
        dy.push_back(ship().y - before);
    }
    EXPECT_DOUBLE_EQ(dy[0], 0.5);   // sinks half a pixel on the first frame
    EXPECT_DOUBLE_EQ(dy[1], 0.0);   // hovers on the second
    EXPECT_LT(dy[2], 0.0);          // climbs from the third on
    EXPECT_LT(ship().y, y0);
    EXPECT_EQ(s.game().g.timer, 1);
}

TEST_F(Flight, WithoutThrustFallGrowsAndSpeedDecays) {
    // Thrust 10 frames (speed 5), then let go.
    s.script("2 down Space\n12 up Space\n");
    // Frames 2 to 11 are ten thrusting steps of 0.5, which gives exactly 5.0 before the key goes
    // up in frame 12.
    s.run(11);
    ASSERT_DOUBLE_EQ(ship().speed, 5.0);
    // The fall reaches its cap of 5.0 at k = 40, so the last five frames check that it holds
    // there; speed is still 0.5 at k = 45. The tolerance is needed because 0.1 has no exact binary
    // form and its error adds up.
    for (int k = 1; k <= 45; ++k) {
        s.run(1);
        EXPECT_NEAR(ship().speed, std::max(5.0 - 0.1 * k, 0.0), 1e-9) << k;
        EXPECT_NEAR(fields().vspd, std::min(1.0 + 0.1 * k, 5.0), 1e-9) << k;
    }
}

TEST_F(Flight, TurnRateSequences) {
    struct Case { const char* name; std::string script; std::vector<double> rates; };
    // Rates move by 0.8 a frame and are clamped at 3 either way, left being positive: 2.4 + 0.8
    // becomes 3, and the reversal runs on from there as 3 - 0.8 = 2.2. Entry i is the rate at the
    // end of frame 3 + i, so a key change in frame 5 shows at index 2.
    const Case cases[] = {
        {"left held", "2 down Space\n3 down Left\n", {0.8, 1.6, 2.4, 3, 3}},
        {"straight from left to right", "2 down Space\n3 down Left\n8 up Left\n8 down Right\n",
         {0.8, 1.6, 2.4, 3, 3, 2.2, 1.4, 0.6, -0.2, -1.0, -1.8, -2.6, -3, -3}},
        {"both held stop the turn", "2 down Space\n3 down Left\n5 down Right\n", {0.8, 1.6, 0, 0}},
        {"letting go stops at once", "2 down Space\n3 down A\n5 up A\n", {0.8, 1.6, 0, 0}},
    };
    for (const Case& c : cases) {
        Scenario t{{"--room-file", fixture("flight/open_room.room"), "--room", "testRoom"}};
        t.script(c.script);
        t.run(2);
        for (std::size_t i = 0; i < c.rates.size(); ++i) {
            t.run(1);
            EXPECT_NEAR(t.first("player")->fieldsOf<ShipFields>().turnSpeedFinal, c.rates[i], 1e-9)
                << c.name << " step " << i;
        }
    }
}

TEST_F(Flight, HeadingIsNotWrapped) {
    s.script("2 down Space\n3 down Left\n");
    s.run(200);
    EXPECT_GT(ship().direction, 360.0);
}

TEST(FlightRooms, WrapAroundInSecretLevel1) {
    Scenario s{{"--room-file", fixture("flight/wrap_secret1.room"), "--room", "secretLevel1"}};
    // Thrust to the right: turn 90 degrees right first, then keep thrusting.
    s.script("2 down Space\n3 down Right\n33 up Right\n");
    bool wrapped = false;
    for (int i = 0; i < 80 && !wrapped; ++i) {
        s.run(1);
        Entity* e = s.first("player");
        ASSERT_NE(e, nullptr);
        if (e->x < 100) wrapped = true;
    }
    EXPECT_TRUE(wrapped);
}

TEST(FlightRooms, FinaleSinkTurnsTheShipBack) {
    Scenario s{{"--room-file", fixture("flight/wrap_finale.room"), "--room", "levelFinale"}};
    s.script("2 down Space\n3 up Space\n");
    s.run(2);
    Entity* e = s.first("player");
    ASSERT_NE(e, nullptr);
    // The loop ends with the frame that changes the heading, so the checks inside run at most
    // once. The fall speed is read before that frame because the expected value is one 0.1 step
    // above it.
    for (int i = 0; i < 60 && e->direction == 90; ++i) {
        double vspd = e->fieldsOf<ShipFields>().vspd;
        s.run(1);
        if (e->direction != 90) {
            EXPECT_DOUBLE_EQ(e->direction, -90.0);
            EXPECT_DOUBLE_EQ(e->y, 216 + 32.0);  // the thrust has died away, so no motion is added
            EXPECT_NEAR(e->fieldsOf<ShipFields>().vspd, std::min(vspd + 0.1, 5.0), 1e-9);
        }
    }
    // Fails the test if 60 frames pass without the turn, in which case the checks in the loop
    // never ran.
    EXPECT_DOUBLE_EQ(e->direction, -90.0);
}

}  // namespace
}  // namespace orb::test
