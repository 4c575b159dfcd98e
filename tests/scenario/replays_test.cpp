// Every level room is proven winnable: its stored replay (data/replays/NAME.input, made by
// tools/replay_maker from the route beside it) wins the level without a death, and still does
// when only the visual randomness changes (another seed).
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/rooms.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

constexpr long long kAfterLastInput = 600;  // frames a replay may coast after its last event

std::string replayPath(const std::string& name) { return std::string(ORBIVANE_DATA_DIR) + "/replays/" + name + ".input"; }

// The frame of the script's last event.
long long lastFrame(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    long long last = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long long frame = 0;
        if (line.empty() || line[0] == '#' || !(words >> frame)) continue;
        last = std::max(last, frame);
    }
    return last;
}

struct Played {
    bool won = false;
    double deaths = 0, ach5 = 0, gateLive = 0;
    std::string roomAfter;
};

// Plays a replay in its room as the executable would, until the level is won and left.
Played play(const std::string& room, const std::string& seed, std::vector<std::string> extra = {},
            const std::string& replay = "") {
    const std::string path = replayPath(replay.empty() ? room : replay);
    std::vector<std::string> args = {"--room", room, "--set", "gameMode=unlimited", "--seed", seed, "--input", path};
    args.insert(args.end(), extra.begin(), extra.end());
    Scenario s(args);
    Played p;
    if (!s.ok()) return p;
    const long long end = lastFrame(path) + kAfterLastInput;
    s.run(1);
    while (s.frame() < end && s.room() == room) {
        s.run(1);
        if (s.count("win") > 0) p.won = true;
    }
    p.deaths = s.game().g.deaths;
    p.ach5 = s.game().g.ach[4];  // ach5
    p.gateLive = s.game().g.gateLive;
    p.roomAfter = s.room();
    return p;
}

class LevelReplays : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelReplays, WinsTheLevelWithoutADeathWhateverTheSeed) {
    for (const char* seed : {"1", "90210"}) {
        Played p = play(GetParam(), seed, {}, roomRow(GetParam()).level.replay);
        EXPECT_TRUE(p.won) << "seed " << seed;
        EXPECT_EQ(p.deaths, 0) << "seed " << seed;
        EXPECT_NE(p.roomAfter, GetParam()) << "seed " << seed << ": the level end never came";
    }
}

// Level 10's circle: 30 s of unbroken thrust round the arena's pillar earns "Ride the Circle".
TEST(LevelReplays, RidingLevel10sCircleEarnsTheAchievementAndStillWins) {
    Played p = play("level10", "1", {}, "level10_circle");
    EXPECT_EQ(p.ach5, 1);
    EXPECT_TRUE(p.won);
    EXPECT_EQ(p.deaths, 0);
}

// The secret route: in a run with ten secret pickups and no slow motion the gate stands in
// level 11's alcove, and flying into it takes the run on to secret level 5.
TEST(LevelReplays, TheGateRouteOfLevel11LeadsToTheLastSecretLevel) {
    Played p = play("level11", "1", {"--set", "secretCollectibles=10"}, "level11_gate");
    EXPECT_TRUE(p.won);
    EXPECT_EQ(p.gateLive, 1);
    EXPECT_EQ(p.deaths, 0);
    EXPECT_EQ(p.roomAfter, "secretLevel5");
}

// Every room whose row names a stored replay; the start-up check holds every room the ship
// flies in (the developers' room aside) to name one.
std::vector<const char*> provenRooms() {
    std::vector<const char*> rooms;
    for (const RoomRow& row : kRooms)
        if (row.level.replay) rooms.push_back(row.name);
    return rooms;
}

INSTANTIATE_TEST_SUITE_P(Rooms, LevelReplays, ::testing::ValuesIn(provenRooms()),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace orb::test
