// The pickup pointer: its look, its aim at the nearest pickup and its fade.
#include "base/math.hpp"
#include "game/menus/menu_list.hpp"
#include "own_fields.hpp"
#include "screen_driver.hpp"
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

namespace orb::test {
namespace {

struct PointerSelectRun {
    std::string dir = freshSaveDir();
    Scenario s{{"--room", "room_pointerSelect"}, dir};
    PointerSelectRun() { s.run(1); }
    double mpos() { return s.first("pointerSelect")->fieldsOf<MenuFields>().mpos; }
    double saved() { return savedValue(dir, "config.cfg", "options", "pointerSprite"); }
    // Taps a key after every earlier sound has ended: whether the cursor sound plays.
    bool tapSounds(const char* key) {
        s.run(120);
        tapNow(s, key);
        return soundPlays(s, snd::menuMove);
    }
};

TEST(PointerSelect, MovesAlongTheRowAndToBack) {
    PointerSelectRun r;
    struct Step { const char* key; double mpos; bool sound; };
    const Step steps[] = {{"Left", 0, true},  {"Up", 0, false},  {"Right", 1, true}, {"Right", 2, true},
                          {"Down", 6, true},  {"Up", 5, true},   {"Right", 5, false}, {"Left", 4, true},
                          {"Down", 6, true},  {"Down", 6, true}, {"Right", 6, true}, {"Left", 5, true}};
    for (const Step& st : steps) {
        const double before = r.mpos();
        EXPECT_EQ(r.tapSounds(st.key), st.sound) << st.key << " from " << before;
        EXPECT_EQ(r.mpos(), st.mpos) << st.key << " from " << before;
    }
}

TEST(PointerSelect, ConfirmStoresTheLookAndTheNextLevelShowsIt) {
    PointerSelectRun r;
    tapNow(r.s, "Right", 4);
    tapNow(r.s, "Z");
    EXPECT_EQ(r.s.game().g.pointerSprite, 101);
    EXPECT_EQ(r.saved(), 101);
    EXPECT_EQ(r.s.room(), "room_pointerSelect");
    // The back action leaves without writing.
    tapNow(r.s, "Left");
    tapNow(r.s, "X");
    EXPECT_EQ(r.s.room(), "room_options");
    EXPECT_EQ(r.saved(), 101);
    r.s.game().rt.gotoRoom(r.s.game().rt.roomIndex("level1"));
    r.s.run(2);
    EXPECT_EQ(r.s.first("pointer")->sprite->name, "spr_pointer_lines");

    // After a restart of the game the choice holds.
    Scenario next({"--room", "level1"}, r.dir);
    next.run(2);
    EXPECT_EQ(next.game().g.pointerSprite, 101);
    EXPECT_EQ(next.first("pointer")->sprite->name, "spr_pointer_lines");
}

TEST(PointerSelect, ConfirmOnBackWritesBeforeLeaving) {
    PointerSelectRun r;
    r.s.game().g.pointerSprite = 102;  // chosen but not yet stored
    tapNow(r.s, "Down");
    tapNow(r.s, "Enter");
    EXPECT_EQ(r.s.room(), "room_options");
    EXPECT_EQ(r.saved(), 102);
}

}  // namespace
}  // namespace orb::test
