// Turrets, bullets and the break-up, run headless in their rooms; angles, shots and
// bullet states are read straight from the entities.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "base/math.hpp"
#include "scenario.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace orb::test {

namespace {


Entity* byId(Scenario& s, int id) {
    for (Entity* e : s.game().rt.allEntities())
        if (e->id == id) return e;
    return nullptr;
}

std::string kindOf(Scenario& s, const Entity& e) { return s.game().kinds[e.kind].name; }

Entity* nearestBarrel(Scenario& s, double x, double y) {
    return s.game().rt.nearest(s.game().kinds.find("turretBarrel"), x, y);
}

// Bullets that appeared in the last frame, by the barrel that fired them.
class ShotWatch {
public:
    std::vector<std::pair<Entity*, Entity*>> newShots(Scenario& s) {
        std::vector<std::pair<Entity*, Entity*>> out;
        for (Entity* b : s.all("bullet"))
            if (seen_.insert(b->id).second) out.push_back({nearestBarrel(s, b->x, b->y), b});
        return out;
    }

private:
    std::set<int> seen_;
};

// Moves the ship's start point (the waiting ship stands on it).
void moveStart(Scenario& s, double x, double y) {
    s.game().g.startX = x;
    s.game().g.startY = y;
}

}  // namespace

// --------------------------------------------------------------------------- firing

// Only the ten real turret kinds may be placed; their family has no behaviour of its own.
TEST(HazardsTurret, RoomFilesPlaceTheTenTurretsButNotTheirFamily) {
    for (const char* kind : {"turretBarrel_straight", "turretBarrel_straight_rapid", "turretBarrel_rotate45",
                             "turretBarrel_rotate90", "turretBarrel_rotate180", "lv7_turret", "turretBarrel_seeking",
                             "turretBarrel_seeking_rapidFire", "turretBarrel_seeking_rapidFire_limited90Angke",
                             "turretBarrel_seeking_rapidFire_limited90Angke1"}) {
        auto s = startIn(writeRoom(std::string(kind) + " 100 100\n"));
        EXPECT_EQ(s->count(kind), 1) << kind;
    }
    const std::string room = writeRoom("wall 0 0\nturretBarrel 100 100\n");
    std::vector<std::string> args = {"--headless", "--frames", "1", "--room-file", room, "--save-dir", freshSaveDir()};
    std::string error;
    auto options = parseCommandLine(args, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(Session::create(*options, error), nullptr);
    EXPECT_NE(error.find(".room:4: unknown kind 'turretBarrel'"), std::string::npos) << error;
}

TEST(HazardsTurret, FirstShotsComeAtEachIntervalWhateverTheShipDoes) {
    const std::map<std::string, int> interval = {
        {"turretBarrel_straight", 45},
        {"turretBarrel_straight_rapid", 35},
        {"turretBarrel_rotate45", 45},
        {"turretBarrel_rotate90", 45},
        {"turretBarrel_rotate180", 45},
        {"lv7_turret", 20},
        {"turretBarrel_seeking", 45},
        {"turretBarrel_seeking_rapidFire", 30},
        {"turretBarrel_seeking_rapidFire_limited90Angke", 30},
        {"turretBarrel_seeking_rapidFire_limited90Angke1", 30},
    };
    for (bool shipDies : {false, true}) {
        SCOPED_TRACE(shipDies ? "ship dies at once and again" : "ship waits in the open");
        auto s = startInFixture("hazards/turrets.room");
        if (shipDies) moveStart(*s, 708, 388);  // onto the small wall
        ShotWatch watch;
        std::map<std::string, std::vector<int>> shots;
        for (int n = 1; n <= 100; ++n) {
            s->run(1);
            for (auto [barrel, bullet] : watch.newShots(*s)) {
                ASSERT_NE(barrel, nullptr);
                ASSERT_LT(pointDistance(barrel->x, barrel->y, bullet->x, bullet->y), 25);
                shots[kindOf(*s, *barrel)].push_back(n);
            }
        }
        EXPECT_EQ(s->game().g.deaths > 0, shipDies);
        for (const auto& [kind, every] : interval) {
            std::vector<int> expected;
            for (int n = every; n <= 100; n += every) expected.push_back(n);
            EXPECT_EQ(shots[kind], expected) << kind;
        }
    }
}

TEST(HazardsTurret, ShotStartsNineteenPixelsOutAlongTheFiringDirection) {
    auto s = startIn(writeRoom("turretBarrel_straight 200 100 angle=90\ncollectible 370 10\n"));
    s->run(45);
    Entity* b = s->first("bullet");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->depth, 50);
    EXPECT_DOUBLE_EQ(b->direction, 180);  // a barrel at 90 fires to the left
    EXPECT_DOUBLE_EQ(b->speed, 2);
    EXPECT_DOUBLE_EQ(b->x, 200 - 19 - 2);  // and has moved once in the frame of the shot
    EXPECT_DOUBLE_EQ(b->y, 100);
    EXPECT_DOUBLE_EQ(b->xscale, 0.1);
    EXPECT_DOUBLE_EQ(b->yscale, 0.1);
    EXPECT_TRUE(b->angle >= 20 && b->angle < 380);  // random start, one spin step already
}

// --------------------------------------------------------------------------- sweeping

TEST(HazardsTurret, SweepsTurnAtTheFirstWholeStepBeyondTheirLimits) {
    struct Case {
        const char* kind;
        double turningPoint;  // either way from 0
        int period;           // frames for a swing there and back
    };
    const Case cases[] = {{"turretBarrel_rotate45", 23, 92},
                          {"turretBarrel_rotate90", 45, 180},
                          {"turretBarrel_rotate180", 90, 360},
                          {"lv7_turret", 85, 340}};
    auto s = startInFixture("hazards/turrets.room");
    ShotWatch watch;
    std::map<std::string, std::vector<double>> angles;
    for (int n = 1; n <= 720; ++n) {
        s->run(1);
        for (const Case& c : cases) angles[c.kind].push_back(s->first(c.kind)->angle);
        // A sweeping barrel fires with the angle it reached in the same frame.
        for (auto [barrel, bullet] : watch.newShots(*s)) {
            if (!angles.count(kindOf(*s, *barrel))) continue;
            EXPECT_DOUBLE_EQ(bullet->direction, barrel->angle + 90) << kindOf(*s, *barrel) << " frame " << n;
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto& a = angles[c.kind];
        EXPECT_EQ(a[0], 1);  // starts turning counter-clockwise
        EXPECT_EQ(*std::max_element(a.begin(), a.end()), c.turningPoint);
        EXPECT_EQ(*std::min_element(a.begin(), a.end()), -c.turningPoint);
        EXPECT_EQ(a[std::size_t(c.turningPoint) - 1], c.turningPoint);
        for (std::size_t i = 0; i + std::size_t(c.period) < a.size(); ++i)
            ASSERT_EQ(a[i], a[i + std::size_t(c.period)]) << "frame " << i + 1;
    }
}

// --------------------------------------------------------------------------- aiming

TEST(HazardsTurret, LimitedAimSettlesAtItsLowerLimitAndOtherBoundsHoldsAt45) {
    auto s = startInFixture("hazards/aim.room");
    Entity* limited = s->first("turretBarrel_seeking_rapidFire_limited90Angke");
    Entity* other = s->first("turretBarrel_seeking_rapidFire_limited90Angke1");
    ASSERT_TRUE(limited && other);
    ShotWatch watch;
    double lastLimited = limited->angle;
    for (int n = 1; n <= 150; ++n) {
        s->run(1);
        ASSERT_NE(s->first("player"), nullptr);
        // The ship straight above asks for 0; the clamp gives 135, not 225.
        EXPECT_EQ(limited->angle, std::max(180.0 - n, 135.0)) << "frame " << n;
        EXPECT_EQ(other->angle, std::min(0.0 + n, 45.0)) << "frame " << n;
        // An aiming barrel fires with the angle it had before this frame's turn.
        for (auto [barrel, bullet] : watch.newShots(*s)) {
            if (barrel != limited) continue;
            EXPECT_DOUBLE_EQ(bullet->direction, lastLimited + 90) << "frame " << n;
        }
        lastLimited = limited->angle;
    }
}

TEST(HazardsTurret, LimitedAimRestsOnTheHighestStepAtOrBelowItsTarget) {
    // The ship asks for about 42.88 degrees, inside the limits of a barrel placed near 0.
    struct Case {
        double placed, rest;
    };
    for (Case c : {Case{0, 42}, Case{42.5, 42.5}, Case{43.4, 42.4}}) {
        SCOPED_TRACE(c.placed);
        auto s = startIn(writeRoom("turretBarrel_seeking_rapidFire_limited90Angke 280 200 angle=" +
                                   std::to_string(c.placed) + "\nplayer 150 60\ncollectible 370 10\n"));
        Entity* barrel = s->first("turretBarrel_seeking_rapidFire_limited90Angke");
        s->run(50);
        for (int n = 0; n < 10; ++n, s->run(1)) EXPECT_NEAR(barrel->angle, c.rest, 1e-9);
    }
}

TEST(HazardsTurret, SnapAimFiresWithLastFramesAngleThenPointsAtTheShip) {
    auto s = startIn(writeRoom("turretBarrel_seeking_rapidFire 200 150\nplayer 100 50\ncollectible 370 10\n"));
    Entity* barrel = s->first("turretBarrel_seeking_rapidFire");
    s->run(1);
    EXPECT_NEAR(barrel->angle, 45, 1e-9);  // up and to the left: direction 135
    s->run(27);
    moveStart(*s, 300, 150);
    s->run(1);  // frame 29: the barrel steps before the ship moves, so it keeps the old target
    EXPECT_NEAR(barrel->angle, 45, 1e-9);
    s->run(1);  // frame 30: the shot, then the turn to the ship straight to the right
    Entity* shot = s->first("bullet");
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(shot->direction, 135, 1e-9);
    EXPECT_NEAR(barrel->angle, -90, 1e-9);
}

TEST(HazardsTurret, AimingBarrelsKeepTheirLastTargetAndFireWhileTheShipIsDead) {
    auto s = startInFixture("hazards/aim_through_death.room");
    Entity* snap = s->first("turretBarrel_seeking");
    Entity* limited = s->first("turretBarrel_seeking_rapidFire_limited90Angke");
    ASSERT_TRUE(snap && limited);
    s->run(10);
    const double aimAtStart = snap->angle;
    EXPECT_NEAR(aimAtStart, pointDirection(100, 200, 150, 60) - 90, 1e-9);
    EXPECT_EQ(limited->angle, 10);  // turning up toward about 42.9

    moveStart(*s, 348, 28);  // the ship jumps onto the wall in frame 11 and dies there
    ShotWatch watch;
    watch.newShots(*s);
    for (int n = 11; n <= 40; ++n) {
        s->run(1);
        ASSERT_EQ(s->first("player"), nullptr) << "frame " << n;
        EXPECT_EQ(snap->angle, aimAtStart) << "frame " << n;
        EXPECT_EQ(limited->angle, n) << "frame " << n;
        auto shots = watch.newShots(*s);
        if (n == 30) {
            ASSERT_EQ(shots.size(), 1u);
            EXPECT_EQ(shots[0].first, limited);
            EXPECT_DOUBLE_EQ(shots[0].second->direction, 29 + 90);
        } else {
            EXPECT_TRUE(shots.empty()) << "frame " << n;
        }
    }
    EXPECT_EQ(s->game().g.deaths, 1);
    // Back at the new start point, the barrels turn toward it.
    s->run(2);
    EXPECT_NEAR(snap->angle, pointDirection(100, 200, 348, 28) - 90, 1e-9);
    EXPECT_LT(limited->angle, 41);
}

// --------------------------------------------------------------------------- bullets

TEST(HazardsBullet, BreaksAfter120FramesOrAfterTenFramesInsideAWall) {
    struct Case {
        double barrelX;
        int framesAsBullet;  // frames after the shot frame
    };
    for (Case c : {Case{100, 119}, Case{286, 10}}) {
        SCOPED_TRACE(c.barrelX == 100 ? "open air" : "inside a wall");
        auto s = startInFixture("hazards/bullets.room");
        s->run(45);
        Entity* shot = nullptr;
        for (Entity* b : s->all("bullet"))
            if (std::fabs(b->x - c.barrelX) < 1) shot = b;
        ASSERT_NE(shot, nullptr);
        const int id = shot->id;
        for (int k = 1; k <= c.framesAsBullet; ++k) {
            s->run(1);
            ASSERT_EQ(kindOf(*s, *byId(*s, id)), "bullet") << k << " frames after the shot";
        }
        s->run(1);
        Entity* puff = byId(*s, id);
        ASSERT_EQ(kindOf(*s, *puff), "bullet_destroyed");
        EXPECT_DOUBLE_EQ(puff->xscale, 0.1);
        EXPECT_EQ(puff->tint, std::uint32_t(s->game().g.solidColor));
        s->run(1);
        const double x = puff->x, y = puff->y, angle = puff->angle;
        for (int k = 2; k <= 4; ++k) {
            s->run(1);
            ASSERT_EQ(byId(*s, id), puff) << "break-up frame " << k;
            EXPECT_EQ(puff->speed, 0);
            EXPECT_EQ(puff->x, x);
            EXPECT_EQ(puff->y, y);
            EXPECT_NEAR(puff->alpha, 1 - 0.2 * k, 1e-9);
            EXPECT_NEAR(puff->xscale, 0.1 + 0.075 * k, 1e-9);
            EXPECT_NEAR(puff->angle, angle + 4 * (k - 1), 1e-9);
        }
        s->run(1);
        EXPECT_EQ(byId(*s, id), nullptr) << "gone after five frames";
    }
}

TEST(HazardsBullet, SpinsTwentyDegreesAFrame) {
    auto s = startInFixture("hazards/bullets.room");
    s->run(45);
    Entity* b = s->first("bullet");
    ASSERT_NE(b, nullptr);
    const double angle = b->angle;
    s->run(5);
    EXPECT_NEAR(b->angle, angle + 100, 1e-9);
}

TEST(HazardsBullet, KillsTheShipItReaches) {
    auto s = startIn(writeRoom("turretBarrel_straight 200 180\nplayer 200 120\ncollectible 370 10\n"));
    s->run(45);
    ASSERT_EQ(s->count("bullet"), 1);
    EXPECT_EQ(s->game().g.deaths, 0);
    s->run(25);
    EXPECT_EQ(s->game().g.deaths, 1);
    EXPECT_EQ(s->count("bullet"), 1);  // the ship is no wall: the bullet flies on
}

TEST(HazardsBullet, OnlyTheBulletItselfIsLethalNotItsBreakUp) {
    for (auto [kind, lethal] : {std::pair{"bullet", true}, std::pair{"bullet_destroyed", false}}) {
        SCOPED_TRACE(kind);
        auto s = startIn(writeRoom(std::string(kind) + " 200 100\nplayer 200 100\ncollectible 370 10\n"));
        s->run(3);
        EXPECT_EQ(s->game().g.deaths > 0, lethal);
    }
}

// Bullets draw their haze from the game's random numbers; a run that draws nothing (headless)
// must take the same numbers, or everything random after the first bullet would differ.
TEST(HazardsBullet, HazeTakesTheSameRandomNumbersDrawnOrNot) {
    std::uint64_t next[2] = {};
    for (bool drawn : {false, true}) {
        Scenario s({"--room", "testRoom", "--seed", "7"});
        ASSERT_TRUE(s.ok());
        s.run(2);
        s.game().canvas.setRasterize(drawn);
        for (int i = 0; i < 5; ++i) s.game().rt.create(hazardKinds(s.game()).bullet, 100 + 20 * i, 60);
        s.run(30);
        EXPECT_GT(s.count("bullet"), 0);
        next[drawn] = s.game().rng.next();
    }
    EXPECT_EQ(next[0], next[1]);
}

}  // namespace orb::test
