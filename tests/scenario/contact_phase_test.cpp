// The contacts phase looks only at nearby entities, yet must call the same handlers in the
// same order as testing every entity against every other: each entity in creation order,
// each of its rules, each touching entity in creation order, seeing what earlier handlers
// changed (an entity moved, turned into another kind, removed).
#include <cmath>

#include "scenario.hpp"

namespace orb::test {
namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Handlers with side effects on both parties, keyed by id so both runs do the same.
void seekerTouchesBar(Game& g, Entity& self, Entity& bar) {
    journal().push_back(std::to_string(self.id) + ">" + std::to_string(bar.id));
    if (bar.id % 5 == 0) g.rt.turnInto(bar, g.kinds.find("testPlain"), false);  // no longer a bar
    if (self.id % 3 == 0) self.x += 7;                                          // its shape moves on
    if (self.id % 7 == 0) g.rt.destroy(self);
    if (self.id % 11 == 0) bar.xscale *= 2;                                      // the other grows
}

// A crowded field: bars at many angles and scales, seekers among them, in mixed order.
void buildField(Game& g) {
    Image barImg;
    barImg.name = "test_bar";
    barImg.frames.emplace_back(20, 3, makePixel(255, 255, 255));
    barImg.originX = 10;
    barImg.originY = 1.5;
    g.images.add(barImg);
    Image dotImg;
    dotImg.name = "test_dot";
    dotImg.frames.emplace_back(4, 4, makePixel(255, 255, 255));
    dotImg.originX = dotImg.originY = 2;
    g.images.add(dotImg);
    KindInfo kb;
    kb.name = "testBar";
    kb.sprite = "test_bar";
    const KindId bar = g.kinds.add(kb);
    KindInfo kl;  // counts as a bar through its parent
    kl.name = "testLongBar";
    kl.parent = "testBar";
    kl.sprite = "test_bar";
    const KindId longBar = g.kinds.add(kl);
    KindInfo kp;
    kp.name = "testPlain";
    kp.sprite = "test_bar";
    g.kinds.add(kp);
    KindInfo ks;
    ks.name = "testSeeker";
    ks.sprite = "test_dot";
    ks.contacts = {{"testBar", seekerTouchesBar}};
    const KindId seeker = g.kinds.add(ks);
    ASSERT_EQ(g.kinds.resolve(), "");
    Rng rng(7);
    for (int i = 0; i < 600; ++i) {
        const double x = 2000 + rng.real(0, 600), y = 2000 + rng.real(0, 400);
        if (i % 2 == 0) {
            Entity& e = g.rt.create(i % 6 == 0 ? longBar : bar, x, y, 0);
            e.angle = rng.real(0, 360);
            e.xscale = rng.real(0.5, 4);
            e.yscale = rng.real(-2, 2);
        } else {
            g.rt.create(seeker, x, y, 0);
        }
    }
    // One giant bar across the field, larger than any grid cell.
    Entity& giant = g.rt.create(bar, 2300, 2200, 0);
    giant.xscale = 500;
}

// Every entity against every other, in creation order: the plain form of the phase.
std::vector<std::string> everyAgainstEvery(Game& g) {
    journal().clear();
    std::vector<Entity*> all;
    for (const auto& e : g.rt.entities()) all.push_back(e.get());
    auto present = [](const Entity& e) { return e.active && !e.removed; };
    for (Entity* e : all) {
        if (!present(*e)) continue;
        const KindId kind = e->kind;
        for (const auto& [other, handler] : g.kinds.contacts(kind))
            for (Entity* o : all) {
                if (!present(*e) || e->kind != kind) break;
                if (o == e || !present(*o) || !g.kinds.isA(o->kind, other)) continue;
                if (masksOverlap(*e, placementOf(*e, false), *o, placementOf(*o, false))) handler(g, *e, *o);
            }
    }
    return journal();
}

TEST(ContactPhase, SameHandlersInTheSameOrderAsTestingEveryPair) {
    const std::vector<std::string> args{"--room-file", fixture("flight/open_room.room"), "--room", "testRoom"};
    Scenario reference{args}, game{args};
    for (Scenario* s : {&reference, &game}) {
        s->run(1);
        buildField(s->game());
    }
    const std::vector<std::string> expected = everyAgainstEvery(reference.game());
    ASSERT_GT(expected.size(), 100u);  // crowded enough to mean something
    journal().clear();
    game.run(1);
    EXPECT_EQ(journal(), expected);
}

// Frame after frame, with bars moved between frames (or not), the grids kept from one frame
// to the next must still find what testing every pair finds.
TEST(ContactPhase, GridsKeptAcrossFramesFollowWhatMovedBetweenThem) {
    const std::vector<std::string> args{"--room-file", fixture("flight/open_room.room"), "--room", "testRoom"};
    Scenario reference{args}, game{args};
    for (Scenario* s : {&reference, &game}) {
        s->run(1);
        buildField(s->game());
    }
    const KindId barKind = game.game().kinds.find("testBar");
    for (int frame = 0; frame < 4; ++frame) {
        // Odd frames: every fourth bar slides and every sixth turns; even frames: nothing moves.
        for (Scenario* s : {&reference, &game})
            for (const auto& e : s->game().rt.entities())
                if (frame % 2 == 1 && e->kind == barKind) {
                    if (e->id % 4 == 0) e->x += 13;
                    if (e->id % 6 == 0) e->angle += 30;
                }
        const std::vector<std::string> expected = everyAgainstEvery(reference.game());
        journal().clear();
        game.run(1);
        EXPECT_EQ(journal(), expected) << "frame " << frame;
    }
}

}  // namespace
}  // namespace orb::test
