// A fair opening in every level: from the start point, any single thrust press of 3 to 40
// frames, and a thrust held on, keeps the ship alive for at least 1.5 s. A new player's first
// tap must not fall onto a shelf, nor a held thrust hit a ceiling.
#include <string>
#include <vector>

#include "game/core/rooms.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

constexpr long long kPressAt = 2;        // the level's first frame
constexpr long long kSurvive = 90;       // frames: 1.5 s
constexpr int kShortest = 3, kLongest = 40;
constexpr int kHeld = int(kSurvive) + 1;  // a press longer than the whole check

class LevelOpenings : public ::testing::TestWithParam<const char*> {};

// Each press is tried on a freshly entered level: the room is restarted between presses, so
// every hazard is where it stands when the level begins.
TEST_P(LevelOpenings, AnySinglePressFromTheStartSurvivesASecondAndAHalf) {
    std::vector<int> presses;
    for (int n = kShortest; n <= kLongest; ++n) presses.push_back(n);
    presses.push_back(kHeld);
    Scenario s({"--room", GetParam(), "--set", "gameMode=unlimited"});
    ASSERT_TRUE(s.ok());
    s.run(kPressAt - 1);  // the room is entered at the end of the first frame
    for (int n : presses) {
        const long long at = s.frame() + 1;
        const double deaths = s.game().g.deaths;
        s.script(std::to_string(at) + " down Space\n" + std::to_string(at + n) + " up Space\n");
        s.run(kSurvive);
        EXPECT_EQ(s.game().g.deaths, deaths) << "a press of " << n << " frames";
        s.script(std::to_string(s.frame() + 1) + " up Space\n");
        s.game().rt.restartRoom();
        s.run(1);
        ASSERT_EQ(s.room(), GetParam());
    }
}

// Every room the ship flies in, from the room table, but the developers' test room.
std::vector<const char*> levels() {
    std::vector<const char*> rooms;
    for (const RoomRow& row : kRooms)
        if (fliesIn(row.kind) && row.kind != RoomKind::test) rooms.push_back(row.name);
    return rooms;
}

INSTANTIATE_TEST_SUITE_P(Rooms, LevelOpenings, ::testing::ValuesIn(levels()),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace orb::test
