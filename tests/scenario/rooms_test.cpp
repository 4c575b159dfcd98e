// The level layouts in data/rooms: each one loads into its room with one start point and
// its pickups, lets a waiting ship live, keeps pickups clear of solids, and (unless the
// ship wraps around its edges) is sealed by walls and holds everything inside the room.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/collision.hpp"
#include "game/core/rooms.hpp"
#include "game/ship/ship_fields.hpp"
#include "scenario.hpp"
#include "game/hazards/hazard_kinds.hpp"

namespace orb::test {
namespace {

constexpr long long kWaitFrames = 120;  // frames the ship sits at the start point untouched
constexpr int kMinPickups = 3, kMaxPickups = 8;
constexpr double kEdgeSlack = 1e-6;     // px; the shell walls end exactly on the room's edges
constexpr double kProbeStep = 4;        // px between ship-sized probes along the room's edges
constexpr double kProbeInset = 7;       // px from the edge: about half the ship

struct RoomCase {
    const char* name;
    bool wraps;  // the ship wraps around the edges: no outer walls
};

// Every room with a layout the game ships, but the developers' test room.
std::vector<RoomCase> shippedLevels() {
    std::vector<RoomCase> out;
    for (int r = 0; r < kRoomCount; ++r) {
        const RoomRow& row = roomRow(r);
        if (fliesIn(row.kind) && row.kind != RoomKind::test) out.push_back({row.name, row.wrap != WrapRule::none});
    }
    return out;
}

// Failure messages name the room, not the bytes of its case.
void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

// The first frame ends in the room, with its layout placed and the level started.
Scenario enter(const RoomCase& c) {
    // Ten secret pickups and no slow motion: the gate of level11 stands.
    Scenario s({"--room", c.name, "--set", "secretCollectibles=10"});
    s.run(1);
    return s;
}

std::string where(Scenario& s, const Entity& e) {
    return s.game().kinds[e.kind].name + " at " + std::to_string(e.x) + "," + std::to_string(e.y);
}

void expectPickupsAndGateClearOfSolids(Scenario& s) {
    std::vector<Entity*> targets = s.all("collectible");
    for (Entity* gate : s.all("secretGate")) targets.push_back(gate);
    for (Entity* e : targets) {
        Entity* solid = s.game().rt.touching(*e, hazardKinds(s.game()).wall);
        EXPECT_EQ(solid, nullptr) << where(s, *e) << " overlaps " << (solid ? where(s, *solid) : "");
    }
}

void expectEverythingInsideTheRoom(Scenario& s) {
    Runtime& rt = s.game().rt;
    const double w = rt.roomWidth(), h = rt.roomHeight();
    for (const auto& e : rt.entities()) {
        if (e->persistent || e->removed) continue;
        Box b = rt.boundingBox(*e);
        if (b.empty()) continue;
        EXPECT_TRUE(b.left >= -kEdgeSlack && b.top >= -kEdgeSlack && b.right <= w + kEdgeSlack &&
                    b.bottom <= h + kEdgeSlack)
            << where(s, *e) << " reaches " << b.left << "," << b.top << " .. " << b.right << "," << b.bottom;
    }
}

// A ship-sized probe slid along every edge, just inside the room, always touches a wall:
// there is no gap in the shell for the ship to leave through.
void expectSealedByWalls(Scenario& s) {
    Runtime& rt = s.game().rt;
    Entity* ship = s.first("player");
    ASSERT_NE(ship, nullptr);
    const double w = rt.roomWidth(), h = rt.roomHeight();
    std::vector<std::pair<double, double>> gaps;
    auto probe = [&](double x, double y) {
        if (!rt.touchingAt(*ship, x, y, hazardKinds(s.game()).wall)) gaps.emplace_back(x, y);
    };
    for (double x = kProbeInset; x <= w - kProbeInset; x += kProbeStep) {
        probe(x, kProbeInset);
        probe(x, h - kProbeInset);
    }
    for (double y = kProbeInset; y <= h - kProbeInset; y += kProbeStep) {
        probe(kProbeInset, y);
        probe(w - kProbeInset, y);
    }
    ASSERT_TRUE(gaps.empty()) << gaps.size() << " gaps in the shell, the first at " << gaps.front().first << ","
                              << gaps.front().second;
}

class RoomLayouts : public ::testing::TestWithParam<RoomCase> {};

TEST_P(RoomLayouts, LoadsAsAPlayableLevel) {
    Scenario s = enter(GetParam());
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.room(), GetParam().name);
    EXPECT_EQ(s.count("player"), 1);
    EXPECT_EQ(s.count("playerGlow"), 1);
    EXPECT_EQ(s.count("drawScore"), 1) << "the HUD";
    EXPECT_GE(s.count("collectible"), kMinPickups);
    EXPECT_LE(s.count("collectible"), kMaxPickups);
    expectPickupsAndGateClearOfSolids(s);
    if (GetParam().wraps) return;
    expectEverythingInsideTheRoom(s);
    expectSealedByWalls(s);
}

TEST_P(RoomLayouts, AShipWaitingAtTheStartIsNeverHit) {
    Scenario s = enter(GetParam());
    ASSERT_TRUE(s.ok());
    s.run(kWaitFrames);
    EXPECT_EQ(s.game().g.deaths, 0);
    Entity* ship = s.first("player");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->fieldsOf<ShipFields>().playState, PlayState::startMode);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomLayouts, ::testing::ValuesIn(shippedLevels()),
                         [](const ::testing::TestParamInfo<RoomCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orb::test
