// Moving solids, rotating bars, crushers, the square slider and the proximity ball, run
// headless in their rooms; positions, angles and tints are read straight from the entities.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/collision.hpp"
#include "game/core/palettes.hpp"
#include "scenario.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace orb::test {

namespace {


// Picks one numeric field out of an entity by name. The entity's fields call back for each value,
// and the reader keeps the one whose name matches; text fields are passed over. The found flag
// tells a field that holds 0 from one that does not exist.
class FieldReader : public FieldVisitor {
public:
    explicit FieldReader(const char* name) : name_(name) {}
    void real(const char* name, double& v) override {
        // The comma joins both assignments under the if, so value and found change together.
        // Comparing a std::string with a char pointer compares the characters, not the addresses.
        if (name_ == name) value = v, found = true;
    }
    void text(const char*, std::string&) override {}
    double value = 0;
    bool found = false;

private:
    std::string name_;
};

// Reads a field by its name. An entity without fields, or without this one, fails the test but
// still returns 0. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
double field(Entity& e, const char* name) {
    FieldReader r(name);
    if (e.fields) e.fields->visit(r);
    EXPECT_TRUE(r.found) << "no field " << name;
    return r.value;
}

// x of the entity at the end of each of the next `frames` frames.
std::vector<double> trackX(Scenario& s, Entity& e, int frames) {
    // The entity must outlive all the frames, since its reference is read after each one.
    std::vector<double> xs;
    for (int i = 0; i < frames; ++i) {
        s.run(1);
        xs.push_back(e.x);
    }
    return xs;
}

}  // namespace

// --------------------------------------------------------------------------- shuttles

TEST(HazardsShuttle, StepsBackOnTheFrameItReachesTheFarEnd) {
    auto s = startInFixture("hazards/moving_solids.room");
    Entity* block = s->first("movingBlock_60");
    Entity* solid = s->first("lv4_movingSolid");
    ASSERT_TRUE(block && solid);
    ASSERT_EQ(block->x, 100);
    ASSERT_EQ(solid->x, 100);
    const double blockY = block->y;
    // One cycle relative to x = 100: 101 .. 159, 159, 158 .. 100.
    std::vector<double> cycle;
    for (int x = 101; x <= 159; ++x) cycle.push_back(x);
    // Starting again at 159 puts that position in twice, which is the one-frame pause at the far
    // end. The way out has 59 entries and the way back 60, hence 119.
    for (int x = 159; x >= 100; --x) cycle.push_back(x);
    ASSERT_EQ(cycle.size(), 119u);
    // The second cycle shows that the block leaves x = 100 at once: 100 is followed by 101 with no
    // pause at the near end.
    std::vector<double> twoCycles = cycle;
    twoCycles.insert(twoCycles.end(), cycle.begin(), cycle.end());

    std::vector<double> blockXs, solidXs;
    // Both entities are sampled in one loop because trackX advances the game itself; calling it
    // for each in turn would read the second one a whole run later.
    for (std::size_t i = 0; i < twoCycles.size(); ++i) {
        s->run(1);
        blockXs.push_back(block->x);
        solidXs.push_back(solid->x);
    }
    EXPECT_EQ(blockXs, twoCycles);
    EXPECT_EQ(solidXs, twoCycles);
    EXPECT_DOUBLE_EQ(block->y, blockY);
}

TEST(HazardsShuttle, PlainBlockShowsThePlainSolidAndTheOtherKeepsItsImage) {
    auto s = startIn(writeRoom("movingBlock_60 40 40 sprite=spr_wall\nlv4_movingSolid 40 120 sprite=spr_wall\n"
                               "lv4_movingSolid 40 160\n"));
    auto solids = s->all("lv4_movingSolid");
    ASSERT_EQ(solids.size(), 2u);
    // The plain block was also placed with spr_wall, so this shows that its placed image is
    // overridden. The other kind keeps a placed image and falls back to its own when none is
    // given.
    EXPECT_EQ(s->first("movingBlock_60")->sprite->name, "spr_solid");
    EXPECT_EQ(solids[0]->sprite->name, "spr_wall");
    EXPECT_EQ(solids[1]->sprite->name, "spr_lv4MovingSolid");
}

// --------------------------------------------------------------------------- crushers

TEST(HazardsCrusher, ExtendsByItsWidthRoundedUpToFourHoldsAndReturnsExactly) {
    struct Case {
        const char* kind;
        double outward;  // +1 right, -1 left
    };
    for (Case c : {Case{"lv7_crusherRight", +1}, Case{"lv7_crusherLeft", -1}}) {
        SCOPED_TRACE(c.kind);
        auto s = startInFixture("hazards/moving_solids.room");
        Entity* e = s->first(c.kind);
        ASSERT_NE(e, nullptr);
        const double start = e->x;
        // The width is 32 * 0.9375 = 30. Seven steps of 4 reach only 28, so an eighth is taken and
        // the crusher stops at 32, past its range.
        EXPECT_DOUBLE_EQ(field(*e, "maxRange"), 30);  // 32 px image at xscale 0.9375

        // Offsets from the start: eight steps of 4 out to 32, held 59 frames counting the
        // frame of arrival, eight steps back to exactly 0, held 60 frames.
        std::vector<double> cycle;
        // The entries add up as 8 out, 58 more at 32, 8 back and 59 more at 0, which makes 133.
        // The last step of each move is already the first frame of the hold after it.
        for (int i = 1; i <= 8; ++i) cycle.push_back(4 * i);
        cycle.insert(cycle.end(), 58, 32);
        for (int i = 7; i >= 0; --i) cycle.push_back(4 * i);
        cycle.insert(cycle.end(), 59, 0);
        ASSERT_EQ(cycle.size(), 133u);

        std::vector<double> offsets;
        // Multiplying by the outward sign mirrors the left crusher, so both kinds are compared
        // with the same list of positive offsets.
        for (double x : trackX(*s, *e, 2 * 133)) offsets.push_back(c.outward * (x - start));
        std::vector<double> expected = cycle;
        expected.insert(expected.end(), cycle.begin(), cycle.end());
        EXPECT_EQ(offsets, expected);
    }
}

// --------------------------------------------------------------------------- square slider

TEST(HazardsSlider, RestsTwentyNineFramesAtFarCornersThirtyAtStartAndLoopsIn513) {
    auto s = startInFixture("hazards/moving_solids.room");
    Entity* e = s->first("lv10_slidingSolid");
    ASSERT_NE(e, nullptr);
    const double sx = e->x, sy = e->y;
    std::vector<std::pair<double, double>> path;
    for (int i = 0; i < 2 * 513; ++i) {
        s->run(1);
        path.push_back({e->x - sx, e->y - sy});
    }
    // Length of the first run of frames spent at a corner.
    auto firstRest = [&](std::pair<double, double> corner) {
        // Finds the first frame at the corner, then the first frame after it that is elsewhere;
        // the distance between them is the length of the rest. A corner that is never reached
        // gives 0.
        auto it = std::find(path.begin(), path.end(), corner);
        return std::find_if(it, path.end(), [&](auto p) { return p != corner; }) - it;
    };
    EXPECT_EQ(firstRest({100, 0}), 29);
    EXPECT_EQ(firstRest({100, -100}), 29);
    EXPECT_EQ(firstRest({0, -100}), 29);
    EXPECT_EQ(firstRest({0, 0}), 30);
    // The rests take 3 * 29 + 30 = 117 frames of the 513, leaving 396 for the four sides. That is
    // 99 each, as one-pixel steps from 1 to 99 need.
    for (std::size_t i = 0; i + 513 < path.size(); ++i) ASSERT_EQ(path[i], path[i + 513]) << "frame " << i + 1;
    for (auto [dx, dy] : path) {
        EXPECT_TRUE(dx >= 0 && dx <= 100 && dy <= 0 && dy >= -100);
        EXPECT_TRUE(dx == 0 || dx == 100 || dy == 0 || dy == -100) << "off the square's edge";
    }
}

// --------------------------------------------------------------------------- rotating bars

TEST(HazardsRotatingBar, AnglesFollowOnlyTheFrameCountThroughShipDeaths) {
    struct Case {
        const char* kind;
        double placed;
        double perFrame;
    };
    // Angles are expected to run on without wrapping at 360: after 200 frames circularBarrier
    // stands at 400 and lv3b_rotatorRight at -10 - 400 = -410.
    const Case cases[] = {{"barofdeath", 0, +1},
                          {"barLong_Counter", 30, -1},
                          {"circularBarrier", 0, +2},
                          {"lv3b_rotatorRight", -10, -2}};
    auto s = startInFixture("hazards/moving_solids.room");
    bool respawned = false;
    for (int n = 1; n <= 200; ++n) {
        // Must be read before the frame runs: a respawn is a frame that began with the death
        // entity present and ended with a player.
        bool dyingBefore = s->first("death") != nullptr;
        s->run(1);
        respawned = respawned || (dyingBefore && s->first("player"));
        for (const Case& c : cases) {
            Entity* bar = s->first(c.kind);
            ASSERT_NE(bar, nullptr) << c.kind;
            ASSERT_DOUBLE_EQ(bar->angle, c.placed + c.perFrame * n) << c.kind << " at frame " << n;
        }
    }
    EXPECT_GE(s->game().g.deaths, 2);  // the ship on the wall died, came back and died again
    EXPECT_TRUE(respawned);
}

// --------------------------------------------------------------------------- proximity ball

class HazardsBall : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the ball without
    // checking it again.
    void SetUp() override {
        s = startInFixture("hazards/ball.room");
        ball = s->first("ss2_solidBall");
        ASSERT_NE(ball, nullptr);
        solid = std::uint32_t(s->game().g.solidColor);
    }
    // Moves the ship's start point (the waiting ship stands on it) and runs one frame.
    Entity* shipAt(double x, double y) {
        s->game().g.startX = x;
        s->game().g.startY = y;
        s->run(1);
        // Null when the ship was destroyed within that frame, so callers check the result before
        // using it.
        return s->first("player");
    }
    // Measured between the bounding boxes, not the centres; it is 0 once they overlap.
    double gap(Entity& ship) { return boxGap(s->game().rt.boundingBox(*ball), s->game().rt.boundingBox(ship)); }
    // Needs a living ship, because the player is dereferenced unchecked; call it after shipAt has
    // returned one.
    Box shipBox() { return s->game().rt.boundingBox(*s->first("player")); }

    std::unique_ptr<Scenario> s;
    Entity* ball = nullptr;
    std::uint32_t solid = 0;
    const std::uint32_t warn = hexColor(0x501863);
};

TEST_F(HazardsBall, DrawnInTheSolidColourFromItsFirstFrame) {
    EXPECT_EQ(ball->tint, solid) << "before its first drawing";
    // No frame runs between creation and the check, so the colour has to be set on creation and
    // not in a later step.
    Entity& made = s->game().rt.create(hazardKinds(s->game()).ss2_solidBall, 40, 40, 0);
    EXPECT_EQ(made.tint, solid) << "made during the level";
}

TEST_F(HazardsBall, FrameIsOneOfFourAndStays) {
    const double frame = ball->frame;
    EXPECT_TRUE(frame == 0 || frame == 1 || frame == 2 || frame == 3);
    s->run(20);
    EXPECT_EQ(ball->frame, frame);
}

TEST_F(HazardsBall, SolidColourAtNinetyPixelsOrMoreWarmingCloser) {
    // Place the ship level with the ball, its box a chosen gap right of the ball's box.
    Entity* ship = shipAt(300, 108);
    ASSERT_NE(ship, nullptr);
    const Box ballBox = s->game().rt.boundingBox(*ball);
    // Distance from the left edge of the ship's box to its x. Adding it to ballBox.right + gap
    // puts that edge, rather than the ship's origin, exactly the gap away.
    const double boxToX = ship->x - shipBox().left;
    struct Case {
        double gap;
        bool plain;
    };
    for (Case c : {Case{120, true}, Case{90, true}, Case{89, false}, Case{45, false}}) {
        SCOPED_TRACE(c.gap);
        ship = shipAt(ballBox.right + c.gap + boxToX, 108);
        ASSERT_NE(ship, nullptr);
        ASSERT_DOUBLE_EQ(gap(*ship), c.gap);
        if (c.plain) {
            EXPECT_EQ(ball->tint, solid);
            continue;
        }
        EXPECT_NE(ball->tint, solid);
        // Share of the way from solid to warning colour: 0 at a gap of 90, 0.5 at 45 and 1 at
        // contact. At 89 it is only 1/90.
        const double f = (90 - c.gap) / 90;
        for (int shift : {0, 8, 16}) {
            double from = (solid >> shift) & 0xFF, to = (warn >> shift) & 0xFF;
            // Each 8-bit channel is blended on its own and holds whole numbers, so half a unit is
            // allowed for rounding.
            EXPECT_NEAR(double((ball->tint >> shift) & 0xFF), from + (to - from) * f, 0.5) << "channel " << shift;
        }
    }
}

TEST_F(HazardsBall, WarningColourWhenBoxesMeetAndSolidColourOnceTheShipIsGone) {
    // The ship's box corner overlaps the ball's box corner, outside the round ball itself.
    Entity* ship = shipAt(100, 40);
    ASSERT_NE(ship, nullptr);
    const Box b = shipBox(), ballBox = s->game().rt.boundingBox(*ball);
    // Subtracting the offset from the ship's origin to its right and bottom edges puts those edges
    // one pixel inside the ball's left and top edges.
    ship = shipAt(ballBox.left + 1 - (b.right - ship->x), ballBox.top + 1 - (b.bottom - ship->y));
    ASSERT_NE(ship, nullptr) << "the ship should not touch the round ball";
    ASSERT_EQ(gap(*ship), 0);
    EXPECT_EQ(ball->tint, warn);

    // Onto the ball itself: the ship is destroyed and the ball goes back to the solid colour.
    EXPECT_EQ(shipAt(ball->x, ball->y), nullptr);
    // Exactly one death also proves that the earlier placements, including the overlapping
    // corners, did no harm.
    EXPECT_EQ(s->game().g.deaths, 1);
    EXPECT_EQ(ball->tint, solid);
}

// --------------------------------------------------------------------------- what kills the ship

TEST(HazardsLethal, ShipDiesOnEveryWallLikeKindButNotOnShadowOrBarrel) {
    struct Case {
        const char* placed;  // the hazard at (150, 100), with its options
        double shipX, shipY;
        bool lethal;
    };
    const Case cases[] = {
        {"wall 150 100", 166, 116, true},
        {"movingBlock_60 150 100", 166, 116, true},
        {"lv4_movingSolid 150 100", 174, 108, true},
        {"barofdeath 150 100", 180, 100, true},
        {"barLong_Counter 150 100", 180, 100, true},
        {"circularBarrier 150 100", 180, 100, true},
        {"lv3b_rotatorRight 150 100", 170, 100, true},
        {"lv7_crusherRight 150 100", 166, 116, true},
        {"lv7_crusherLeft 150 100", 166, 116, true},
        {"lv10_slidingSolid 150 100", 166, 116, true},
        {"ss2_solidBall 150 100", 150, 100, true},
        {"lv10_sliderDecor 150 100", 166, 116, false},
        {"turretBarrel_straight 150 100", 150, 95, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed);
        // Each hazard gets a new room and game, so a death in one case cannot count in the next.
        auto s = startIn(writeRoom(std::string(c.placed) + "\nplayer " + std::to_string(c.shipX) + " " +
                                   std::to_string(c.shipY) + "\ncollectible 370 10\n"));
        s->run(3);
        EXPECT_EQ(s->game().g.deaths > 0, c.lethal);
    }
}

}  // namespace orb::test
