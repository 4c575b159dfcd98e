// A full arcade run is possible: the stored replays, played one after another in one run
// from level 1, win every level on the way to the finale and the finale itself, without a
// death; they take enough secret pickups for the gate, and level 11 is left through it.
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/core/rooms.hpp"
#include "scenario.hpp"
#include "stored_replay.hpp"

namespace orb::test {
namespace {

constexpr long long kRunFrames = 40000;  // frames the whole run may take

TEST(ArcadeRun, TheReplaysChainedWinEveryLevelToTheFinale) {
    Scenario s({"--room", "level1", "--set", "gameMode=arcade"});
    ASSERT_TRUE(s.ok());
    s.run(1);
    std::set<std::string> won;
    std::string room;
    bool gate = false;
    while (s.frame() < kRunFrames && !won.count("levelFinale")) {
        if (s.room() != room) {
            if (!room.empty()) won.insert(room);
            room = s.room();
            if (won.count("levelFinale")) break;
            const bool throughGate = room == "level11" && s.count("secretGate") > 0;
            gate = gate || throughGate;
            s.script(storedReplayFrom(throughGate ? "level11_gate" : room, s.frame()));
        }
        s.run(1);
    }
    // Every main level and the finale, as the room table has them.
    for (const RoomRow& row : kRooms) {
        if (row.kind == RoomKind::level || row.kind == RoomKind::finale) {
            EXPECT_TRUE(won.count(row.name)) << row.name << " not won";
        }
    }
    EXPECT_EQ(s.game().g.deaths, 0);
    EXPECT_GE(s.game().g.secretCollectibles, 10);
    EXPECT_TRUE(gate) << "no gate in level 11";
    EXPECT_EQ(s.game().g.gateLive, 1);
}

}  // namespace
}  // namespace orb::test
