// The gameplay state hash: every stored replay plays to the same hash on every frame when
// played again and under another seed (which only changes the looks), and a fixed run keeps
// the hash stored here, so a change that alters how the game plays shows in every build.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/state_hash.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

constexpr long long kAfterLastInput = 300;  // frames a replay coasts after its last event

struct StoredReplay {
    std::string path, room;
    std::vector<std::string> extra;  // from "# needs --set FIELD=VALUE" lines
    long long lastFrame = 0;
};

// The replay's room is its name, or its name without the last "_word" (level10_circle).
StoredReplay storedReplay(const fs::path& path) {
    StoredReplay r;
    r.path = path.string();
    r.room = path.stem().string();
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, flag, value;
        words >> first;
        if (first == "#" && words >> flag >> value >> value && flag == "needs") r.extra = {"--set", value};
        long long frame = 0;
        if (std::istringstream(first) >> frame) r.lastFrame = std::max(r.lastFrame, frame);
    }
    return r;
}

std::vector<StoredReplay> storedReplays() {
    std::vector<StoredReplay> out;
    for (const auto& entry : fs::directory_iterator(std::string(ORBIVANE_DATA_DIR) + "/replays"))
        if (entry.path().extension() == ".input") out.push_back(storedReplay(entry.path()));
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return out;
}

std::vector<std::uint64_t> hashesOf(const StoredReplay& r, const std::string& seed, const std::string& saveDir = "") {
    std::vector<std::string> args = {"--room", r.room, "--set", "gameMode=unlimited", "--seed", seed, "--input", r.path};
    args.insert(args.end(), r.extra.begin(), r.extra.end());
    Scenario s(args, saveDir);
    std::vector<std::uint64_t> out;
    if (!s.ok()) return out;
    for (long long f = 0; f < r.lastFrame + kAfterLastInput; ++f) {
        s.run(1);
        out.push_back(stateHash(s.game()));
    }
    return out;
}

// The first frame (from 1) where two hash sequences part, or 0.
long long firstDifference(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return (long long)i + 1;
    return a.size() == b.size() ? 0 : (long long)std::min(a.size(), b.size()) + 1;
}

class StoredReplays : public ::testing::TestWithParam<StoredReplay> {};

// A name that is no room carries a suffix such as _circle.
StoredReplay inItsRoom(StoredReplay played) {
    if (const auto cut = played.room.rfind('_');
        cut != std::string::npos && Scenario({}).game().rt.roomIndex(played.room) < 0)
        played.room = played.room.substr(0, cut);
    return played;
}

TEST_P(StoredReplays, HashAlikeOnEveryFramePlayedAgainAndUnderAnotherSeed) {
    const StoredReplay played = inItsRoom(GetParam());
    const auto first = hashesOf(played, "1");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(firstDifference(first, hashesOf(played, "1")), 0) << "played again";
    EXPECT_EQ(firstDifference(first, hashesOf(played, "90210")), 0) << "another seed";
}

// The comfort choices only change what is drawn: every frame hashes as without them.
TEST_P(StoredReplays, ReducedFlashingAndTheInputDisplayLeaveEveryFramesHash) {
    const StoredReplay played = inItsRoom(GetParam());
    const std::string dir = freshSaveDir();
    std::ofstream(dir + "/config.cfg") << "[options]\nreduceFlashing=1\ninputDisplay=1\n";
    const auto plain = hashesOf(played, "1");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(firstDifference(plain, hashesOf(played, "1", dir)), 0);
}

INSTANTIATE_TEST_SUITE_P(Data, StoredReplays, ::testing::ValuesIn(storedReplays()),
                         [](const ::testing::TestParamInfo<StoredReplay>& info) {
                             return fs::path(info.param.path).stem().string();
                         });

// Guards against a moved folder leaving the suite above with nothing to play.
TEST(StoredReplays, AreFound) { EXPECT_FALSE(storedReplays().empty()); }

// The hash follows play and only play: a ship moved by the smallest step changes it, a
// pickup's random spin does not.
TEST(StateHash, ChangesWithPlayNotWithLooks) {
    Scenario s({"--room", "level1", "--set", "gameMode=unlimited"});
    s.run(3);
    const std::uint64_t before = stateHash(s.game());
    Entity* pickup = s.first("collectible");
    ASSERT_TRUE(pickup);
    pickup->angle += 33;
    EXPECT_EQ(stateHash(s.game()), before) << "a pickup's angle is a look";
    Entity* ship = s.first("player");
    ASSERT_TRUE(ship);
    ship->x = std::nextafter(ship->x, 1e9);
    EXPECT_NE(stateHash(s.game()), before) << "the ship's position is play";
}

// A fixed run of three levels with bullets, moving solids and the proximity balls, hashed at
// its last frame. These hashes change whenever a change alters how the game plays (a rule, a
// constant, a room file, the order of the frame) or what the hash covers: if that was meant,
// run the line in the comment and put the printed hash here, and say so in the commit message.
TEST(StateHash, FixedRunsKeepTheirStoredHash) {
    struct Case {
        const char* room;
        long long frames;
        const char* hash;  // build/orbivane --headless --frames N --room ROOM --set gameMode=unlimited
                           //   --input data/replays/ROOM.input --hash
    };
    const Case cases[] = {
        {"level1", 700, "3279a3855a5b53e7"},
        {"level5", 1200, "c52fd76f7056e5f3"},
        {"secretLevel2", 900, "0f930fe4f498be40"},
    };
    for (const Case& c : cases) {
        Scenario s({"--room", c.room, "--set", "gameMode=unlimited", "--input",
                    std::string(ORBIVANE_DATA_DIR) + "/replays/" + c.room + ".input"});
        s.run(c.frames);
        EXPECT_EQ(hashText(stateHash(s.game())), c.hash) << c.room;
    }
}

}  // namespace
}  // namespace orb::test
