// The runtime's frame: phase order, entities created during a phase, turning into another
// kind in place, and contacts of turned and scaled image shapes.
#include <cmath>

#include "scenario.hpp"

namespace orb::test {
namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

struct Probe : FieldsBase {
    double value = 0;
    void visit(FieldVisitor& v) override { v.real("value", value); }
};

#define PHASE(name) \
    [](Game&, Entity& e) { journal().push_back(std::string(name) + std::to_string(e.id)); }

struct RuntimeFrame : ::testing::Test {
    Scenario s{{"--room-file", fixture("flight/open_room.room"), "--room", "testRoom"}};
    KindId a = kNoKind, b = kNoKind, c = kNoKind;
    void SetUp() override {
        journal().clear();
        s.run(1);  // now in the test room
        Game& g = s.game();
        KindInfo ka;
        ka.name = "probeA";
        ka.step = PHASE("step");
        ka.endStep = PHASE("end");
        ka.draw = PHASE("draw");
        ka.drawOverlay = PHASE("overlay");
        ka.drawFinal = PHASE("final");
        ka.timer = [](Game&, Entity& e, int t) { journal().push_back("timer" + std::to_string(t) + "_" + std::to_string(e.id)); };
        a = g.kinds.add(ka);
        // B creates a C in its step and turns into A in its end step, then keeps working.
        KindInfo kb;
        kb.name = "probeB";
        kb.step = [](Game& g, Entity& e) {
            journal().push_back("stepB" + std::to_string(e.id));
            Entity& made = g.rt.create(g.kinds.find("probeC"), 0, 0, 0);
            journal().push_back("made" + std::to_string(made.id) + "present=" + std::to_string(g.rt.exists(g.kinds.find("probeC"))));
        };
        kb.endStep = [](Game& g, Entity& e) {
            e.fieldsOf<Probe>().value = 5;
            g.rt.turnInto(e, g.kinds.find("probeA"), false);
            e.fieldsOf<Probe>().value += 1;  // the rest of the handler runs on the same record
            journal().push_back("turned" + std::to_string(e.id));
        };
        b = g.kinds.add(kb);
        KindInfo kc;
        kc.name = "probeC";
        kc.create = PHASE("createC");
        kc.step = PHASE("stepC");
        kc.endStep = PHASE("endC");
        c = g.kinds.add(kc);
        ASSERT_EQ(g.kinds.resolve(), "");
    }
};

TEST_F(RuntimeFrame, PhasesRunInOrderForEveryEntity) {
    Game& g = s.game();
    Entity& e1 = g.rt.create(a, 0, 0, 0);
    Entity& e2 = g.rt.create(a, 0, 0, 5);
    e1.timers[1] = 1;
    journal().clear();
    s.run(1);
    std::string i1 = std::to_string(e1.id), i2 = std::to_string(e2.id);
    // Greater depth is drawn first; every other phase goes in creation order.
    std::vector<std::string> want = {"timer1_" + i1, "step" + i1, "step" + i2,    "end" + i1,   "end" + i2,
                                     "draw" + i2,    "draw" + i1, "overlay" + i2, "overlay" + i1, "final" + i2,
                                     "final" + i1};
    EXPECT_EQ(journal(), want);
}

TEST_F(RuntimeFrame, CreatedEntitiesJoinFromTheNextPhase) {
    Game& g = s.game();
    Entity& eb = g.rt.create(b, 0, 0, 0);
    journal().clear();
    s.run(1);
    Entity* made = s.first("probeC");
    ASSERT_NE(made, nullptr);
    std::string ib = std::to_string(eb.id), ic = std::to_string(made->id);
    // C's creation runs at once and it counts as present at once, but it does not step in
    // the phase that made it; it joins the end step, after the entities created before it.
    std::vector<std::string> want = {"stepB" + ib, "createC" + ic, "made" + ic + "present=1", "turned" + ib, "endC" + ic};
    std::vector<std::string> got;
    for (auto& j : journal())
        if (j.rfind("draw", 0) != 0 && j.rfind("overlay", 0) != 0 && j.rfind("final", 0) != 0) got.push_back(j);
    EXPECT_EQ(got, want);
}

TEST_F(RuntimeFrame, TurningIntoAnotherKindKeepsTheRecord) {
    Game& g = s.game();
    Entity& eb = g.rt.create(b, 12, 34, 0);
    eb.angle = 45;
    eb.xscale = 2;
    s.run(1);
    EXPECT_EQ(eb.kind, a);
    EXPECT_EQ(eb.fieldsOf<Probe>().value, 6);
    EXPECT_EQ(eb.x, 12);
    EXPECT_EQ(eb.angle, 45);
    EXPECT_EQ(eb.xscale, 2);
    // From the next phase on it runs the new kind's handlers.
    journal().clear();
    s.run(1);
    EXPECT_NE(std::find(journal().begin(), journal().end(), "step" + std::to_string(eb.id)), journal().end());
}

TEST_F(RuntimeFrame, RemovedEntitiesAreGoneAtOnce) {
    Game& g = s.game();
    Entity& e = g.rt.create(a, 0, 0, 0);
    EXPECT_EQ(g.rt.count(a), 1);
    g.rt.destroy(e);
    EXPECT_EQ(g.rt.count(a), 0);
    EXPECT_EQ(g.rt.first(a), nullptr);
}

// A walk over one kind may create entities (the list they wait in grows and moves) and
// remove them; it visits exactly those present when it began.
TEST_F(RuntimeFrame, WalkingAKindMayCreateAndRemove) {
    Game& g = s.game();
    for (int i = 0; i < 3; ++i) g.rt.create(a, i, 0, 0);
    int visited = 0;
    g.rt.forEach(a, [&](Entity& e) {
        ++visited;
        for (int i = 0; i < 40; ++i) g.rt.create(a, 100, 100, 0);
        g.rt.destroy(e);
    });
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(g.rt.count(a), 120);
}

// count goes through lists by kind: it must follow creation (also of a kind added late, and
// of a member of a family), turning into another kind, removal and the sweep at a phase end.
TEST_F(RuntimeFrame, CountFollowsEveryChangeOfWhoIsWhat) {
    Game& g = s.game();
    Entity& a1 = g.rt.create(a, 0, 0, 0);
    g.rt.create(a, 0, 0, 0);
    EXPECT_EQ(g.rt.count(a), 2);
    KindInfo member;
    member.name = "probeAMember";
    member.parent = "probeA";
    const KindId m = g.kinds.add(member);
    ASSERT_EQ(g.kinds.resolve(), "");
    EXPECT_EQ(g.rt.count(m), 0);
    Entity& em = g.rt.create(m, 0, 0, 0);
    EXPECT_EQ(g.rt.count(a), 3);  // a member counts as its family
    EXPECT_EQ(g.rt.count(m), 1);
    Entity& ec = g.rt.create(c, 0, 0, 0);
    g.rt.turnInto(ec, a, false);
    EXPECT_EQ(g.rt.count(c), 0);
    EXPECT_EQ(g.rt.count(a), 4);
    EXPECT_EQ(g.rt.countUpTo(a, 3), 3);
    EXPECT_EQ(g.rt.countUpTo(a, 9), 4);
    EXPECT_EQ(g.rt.countUpTo(a, 0), 0);
    g.rt.destroy(a1);
    g.rt.turnInto(em, c, false);
    EXPECT_EQ(g.rt.count(a), 2);
    EXPECT_EQ(g.rt.count(m), 0);
    s.run(2);  // removed entities are swept, the C steps on
    EXPECT_EQ(g.rt.count(a), 2);
    EXPECT_EQ(g.rt.count(c), 1);
    EXPECT_EQ(g.rt.count(kNoKind), 0);
}

// Phases visit only the entities whose kind has the handler when those are few; an entity a
// handler turns into such a kind later in the same phase (or pass) must still run it, one
// turned that was already passed must not.
TEST_F(RuntimeFrame, AKindChangedDuringAPhaseRunsTheNewHandlerLaterInThatPhase) {
    Game& g = s.game();
    KindInfo plain;
    plain.name = "probePlain";
    const KindId p = g.kinds.add(plain);
    KindInfo turner;
    turner.name = "probeTurner";
    // Turns the plain entities created just before and just after it into A.
    turner.endStep = [](Game& g, Entity& e) {
        for (int id : {e.id - 1, e.id + 1})
            for (Entity* o : g.rt.allEntities())
                if (o->id == id && o->kind == g.kinds.find("probePlain")) g.rt.turnInto(*o, g.kinds.find("probeA"), false);
    };
    turner.drawOverlay = [](Game& g, Entity& e) {
        for (int id : {e.id - 2, e.id + 2})
            for (Entity* o : g.rt.allEntities())
                if (o->id == id && o->kind == g.kinds.find("probePlain")) g.rt.turnInto(*o, g.kinds.find("probeA"), false);
    };
    const KindId t = g.kinds.add(turner);
    ASSERT_EQ(g.kinds.resolve(), "");
    for (int i = 0; i < 60; ++i) g.rt.create(p, 0, 0, 0);  // a crowd without handlers
    Entity& before2 = g.rt.create(p, 0, 0, 1);
    Entity& before1 = g.rt.create(p, 0, 0, 0);
    Entity& x = g.rt.create(t, 0, 0, 0);
    Entity& after1 = g.rt.create(p, 0, 0, 0);
    Entity& after2 = g.rt.create(p, 0, 0, -1);  // drawn after the turner
    journal().clear();
    s.run(1);
    auto has = [](const std::string& j) { return std::find(journal().begin(), journal().end(), j) != journal().end(); };
    EXPECT_TRUE(has("end" + std::to_string(after1.id)));
    EXPECT_FALSE(has("end" + std::to_string(before1.id)));  // passed before it turned
    EXPECT_TRUE(has("overlay" + std::to_string(after2.id)));
    EXPECT_FALSE(has("overlay" + std::to_string(before2.id)));  // greater depth: overlaid before the turner
    // The entities turned in the end step overlay in depth order with the rest.
    EXPECT_TRUE(has("overlay" + std::to_string(after1.id)));
    EXPECT_TRUE(has("overlay" + std::to_string(before1.id)));
    EXPECT_EQ(x.kind, t);
}

TEST_F(RuntimeFrame, InactiveEntitiesAreNotPresent) {
    Game& g = s.game();
    Entity& e = g.rt.create(a, 0, 0, 0);
    e.active = false;
    EXPECT_EQ(g.rt.count(a), 0);
    EXPECT_EQ(g.rt.countUpTo(a, 1), 0);
    EXPECT_FALSE(g.rt.exists(a));
    EXPECT_EQ(g.rt.first(a), nullptr);
    journal().clear();
    s.run(1);
    // Nothing of it ran; the controller's final pass then makes every entity active again.
    EXPECT_TRUE(journal().empty());
    EXPECT_TRUE(e.active);
}

TEST_F(RuntimeFrame, MotionBySpeedAndDirection) {
    Game& g = s.game();
    Entity& e = g.rt.create(a, 100, 100, 0);
    e.speed = 2;
    // Degrees counter-clockwise with y growing downward, exact at multiples of 90.
    struct Case { double direction, dx, dy; };
    const Case cases[] = {{0, 2, 0}, {90, 0, -2}, {180, -2, 0}, {270, 0, 2}, {-90, 0, 2}, {450, 0, -2}, {720, 2, 0}};
    for (const Case& c : cases) {
        e.x = e.y = 100;
        e.direction = c.direction;
        s.run(1);
        EXPECT_EQ(e.x - 100, c.dx) << c.direction;
        EXPECT_EQ(e.y - 100, c.dy) << c.direction;
    }
    e.x = e.y = 100;
    e.direction = 45;
    s.run(1);
    EXPECT_NEAR(e.x - 100, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(e.y - 100, -std::sqrt(2.0), 1e-12);
}

// Contacts by image shape: a thin bar turned and scaled, against a 1-pixel probe.
struct Contacts : ::testing::Test {
    Scenario s{{"--room-file", fixture("flight/open_room.room"), "--room", "testRoom"}};
    KindId bar = kNoKind, dot = kNoKind;
    void SetUp() override {
        s.run(1);
        Game& g = s.game();
        Image barImg;
        barImg.name = "test_bar";
        barImg.frames.emplace_back(20, 2, makePixel(255, 255, 255));  // 20 x 2, origin at its centre
        barImg.originX = 10;
        barImg.originY = 1;
        g.images.add(barImg);
        Image dotImg;
        dotImg.name = "test_dot";
        dotImg.frames.emplace_back(1, 1, makePixel(255, 255, 255));
        g.images.add(dotImg);
        KindInfo kb;
        kb.name = "testBar";
        kb.sprite = "test_bar";
        bar = g.kinds.add(kb);
        KindInfo kd;
        kd.name = "testDot";
        kd.sprite = "test_dot";
        dot = g.kinds.add(kd);
        g.kinds.resolve();
    }
    bool hits(double angle, double xs, double ys, double px, double py) {
        Game& g = s.game();
        Entity& b = g.rt.create(bar, 100, 100, 0);
        b.angle = angle;
        b.xscale = xs;
        b.yscale = ys;
        Entity& d = g.rt.create(dot, px, py, 0);
        bool r = g.rt.touching(d, bar) != nullptr;
        g.rt.destroy(b);
        g.rt.destroy(d);
        return r;
    }
};

TEST_F(Contacts, TurnedAndScaledMasks) {
    struct Case { double angle, xs, ys, px, py; bool hit; };
    const Case cases[] = {
        {0, 1, 1, 108, 100, true},    // along the bar
        {0, 1, 1, 100, 104, false},   // beside it
        {90, 1, 1, 100, 92, true},    // turned upright: now above the centre
        {90, 1, 1, 108, 100, false},
        {45, 1, 1, 105, 94, true},    // on the diagonal (up and to the right: counter-clockwise)
        {45, 1, 1, 105, 105, false},
        {0, 2, 1, 118, 100, true},    // twice as long
        {0, 1, 1, 118, 100, false},
        {0, 1, 3, 100, 102, true},    // three times as thick
        {180, -1, 1, 108, 100, true}, // mirrored and turned back
    };
    for (const Case& c : cases)
        EXPECT_EQ(hits(c.angle, c.xs, c.ys, c.px, c.py), c.hit)
            << "angle " << c.angle << " scale " << c.xs << "x" << c.ys << " at " << c.px << "," << c.py;
}

// The box kept with an entity must follow every change of what it is worked out from: the
// image, its frame, the scales, the angle, and the image replaced under the same handle.
TEST_F(Contacts, BoxesFollowEveryChangeOfImageFrameScaleAndAngle) {
    Game& g = s.game();
    Entity& b = g.rt.create(bar, 100, 100, 0);
    auto width = [&] { const Box box = g.rt.boundingBox(b); return box.right - box.left; };
    EXPECT_NEAR(width(), 20, 1e-9);
    b.x += 50;
    EXPECT_NEAR(g.rt.boundingBox(b).left, 140, 1e-9);
    b.xscale = 3;
    EXPECT_NEAR(width(), 60, 1e-9);
    b.angle = 90;
    EXPECT_NEAR(width(), 2, 1e-9);
    b.angle = 0;
    b.sprite = g.images.find("test_dot");
    EXPECT_NEAR(width(), 3, 1e-9);
    b.sprite = nullptr;
    EXPECT_TRUE(g.rt.boundingBox(b).empty());
    // Replaced with a two-frame image: frame 0 long, frame 1 short.
    Image longer;
    longer.name = "test_bar";
    longer.frames.emplace_back(40, 2, makePixel(255, 255, 255));
    longer.frames.emplace_back(8, 2, makePixel(255, 255, 255));
    longer.originX = 20;
    b.sprite = g.images.find("test_bar");
    b.xscale = 1;
    EXPECT_NEAR(width(), 20, 1e-9);
    g.images.add(longer);
    EXPECT_EQ(b.sprite, g.images.find("test_bar"));  // the same handle
    EXPECT_NEAR(width(), 40, 1e-9);
    b.frame = 1;
    EXPECT_NEAR(width(), 8, 1e-9);
}

TEST_F(Contacts, BoundingBoxesFollowTheTransform) {
    Game& g = s.game();
    Entity& b = g.rt.create(bar, 100, 100, 0);
    b.angle = 90;
    Box box = g.rt.boundingBox(b);
    EXPECT_NEAR(box.left, 99, 1e-9);
    EXPECT_NEAR(box.right, 101, 1e-9);
    EXPECT_NEAR(box.top, 90, 1e-9);
    EXPECT_NEAR(box.bottom, 110, 1e-9);
    Entity& d = g.rt.create(dot, 130, 100, 0);
    EXPECT_NEAR(boxGap(g.rt.boundingBox(b), g.rt.boundingBox(d)), 29, 1e-9);
    EXPECT_EQ(g.rt.nearest(dot, 0, 0), &d);
    EXPECT_TRUE(g.rt.touchingAt(d, 100, 100, bar) != nullptr);
}

}  // namespace
}  // namespace orb::test
