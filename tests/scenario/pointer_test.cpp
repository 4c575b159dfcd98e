// The pickup pointer: its look, its aim at the nearest pickup and its fade.
#include "engine/math.hpp"
#include "own_fields.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

struct PointerRun {
    Scenario s;
    explicit PointerRun(std::vector<std::string> extra = {})
        : s([&] {
              std::vector<std::string> a = {"--room-file", fixture("level/pointer.room"), "--room", "testRoom"};
              a.insert(a.end(), extra.begin(), extra.end());
              return a;
          }()) {
        s.run(1);
    }
    Entity& pointer() { return *s.first("pointer"); }
    double des() { return ownField(pointer(), "des_image_alpha"); }
};

TEST(Pointer, TakesTheChosenLookWhenCreated) {
    for (auto [value, name] : {std::pair{97, "spr_pointer_default"}, {99, "spr_pointer_red"}, {102, "spr_pointer_blank"}}) {
        PointerRun r({"--set", "pointerSprite=" + std::to_string(value)});
        ASSERT_NE(r.pointer().sprite, nullptr);
        EXPECT_EQ(r.pointer().sprite->name, name);
        // A later choice shows from the next level on.
        r.s.game().g.pointerSprite = 98;
        r.s.run(1);
        EXPECT_EQ(r.pointer().sprite->name, name);
    }
}

TEST(Pointer, SitsOnTheShipAndAimsAtTheNearestPickup) {
    PointerRun r;
    Entity& ship = *r.s.first("player");
    r.s.run(1);
    EXPECT_EQ(r.pointer().x, ship.x);
    EXPECT_EQ(r.pointer().y, ship.y);
    // Right of the ship: direction 0, so the upward art turns by -90.
    EXPECT_NEAR(r.pointer().angle, -90, 1e-9);
    // Bring the pickup above the ship nearer than the one at the right.
    auto pickups = r.s.all("collectible");
    pickups[1]->y = 100;
    r.s.run(1);
    EXPECT_NEAR(r.pointer().angle, 0, 1e-9);
    pickups[1]->x = 0;
    pickups[1]->y = ship.y;
    r.s.run(1);
    EXPECT_NEAR(r.pointer().angle, 90, 1e-9);
}

TEST(Pointer, FadesByTheGapBetweenBoxes) {
    PointerRun r;
    Entity* far = r.s.all("collectible")[1];
    r.s.game().rt.destroy(*far);
    Entity& pickup = *r.s.first("collectible");
    Entity& ship = *r.s.first("player");
    struct Case { double pickupX; double target; };
    // The gap is measured box to box: the pointer's box sits on the ship's centre.
    for (Case c : {Case{ship.x + 400, 1}, Case{ship.x + 165, 0.1}, Case{ship.x + 60, 0}}) {
        pickup.x = c.pickupX;
        r.s.run(40);
        double gap = boxGap(r.s.game().rt.boundingBox(r.pointer()), r.s.game().rt.boundingBox(pickup));
        EXPECT_EQ(r.des(), c.target) << "gap " << gap;
        EXPECT_DOUBLE_EQ(r.pointer().alpha, c.target) << "gap " << gap;
    }
    // Back out of range: 0.05 a frame, from 0 to 1 in 20 frames.
    pickup.x = ship.x + 400;
    r.s.run(19);
    EXPECT_NEAR(r.pointer().alpha, 0.95, 1e-9);
    r.s.run(1);
    EXPECT_DOUBLE_EQ(r.pointer().alpha, 1);
}

TEST(Pointer, HiddenAtOnceWithoutAShipOrWithoutPickups) {
    PointerRun r;
    r.s.run(5);
    EXPECT_GT(r.pointer().alpha, 0.5);
    r.s.game().rt.destroy(*r.s.first("player"));
    r.s.run(1);
    EXPECT_EQ(r.pointer().alpha, 0);

    PointerRun p;
    p.s.run(5);
    for (Entity* e : p.s.all("collectible")) p.s.game().rt.destroy(*e);
    p.s.run(1);
    EXPECT_EQ(p.pointer().alpha, 0);
}

TEST(Pointer, EveryLevelHoldsOne) {
    for (const char* room : {"level1", "level6", "level11", "secretLevel1", "secretLevel5"}) {
        Scenario s({"--room", room});
        s.run(2);
        EXPECT_EQ(s.count("pointer"), 1) << room;
    }
}

}  // namespace
}  // namespace orb::test
