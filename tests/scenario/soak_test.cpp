// Random flights through every level: nothing breaks, and the ship is always in exactly
// one of its forms.
#include "engine/rng.hpp"
#include "game/core/rooms.hpp"
#include "scenario.hpp"

namespace orb::test {
namespace {

constexpr int kFrames = 900;

// The seed alone decides the script. Each key's held state flips when it is picked, so its downs
// and ups alternate, and f grows by at least 1.
std::string randomFlight(std::uint64_t seed) {
    Rng rng(seed);
    std::string s;
    const char* keys[] = {"Space", "Left", "Right"};
    bool held[3] = {};
    for (int f = 3; f < kFrames; f += 1 + int(rng.below(12))) {
        int k = int(rng.below(3));
        held[k] = !held[k];
        s += std::to_string(f) + (held[k] ? " down " : " up ") + keys[k] + "\n";
    }
    return s;
}

TEST(Soak, RandomFlightsThroughEveryLevel) {
    // Relies on the order of the room constants from level1 to level1_blocked.
    for (int room = level1; room <= level1_blocked; ++room) {
        const std::string name(roomRow(room).name);
        Scenario s({"--room", name, "--seed", std::to_string(room)});
        s.script(randomFlight(std::uint64_t(room) * 7919));
        s.run(1);
        for (int f = 2; f <= kFrames && s.room() == name; ++f) {
            s.run(1);
            // The frame just run may have left the level, where the count of forms need not hold.
            if (s.room() != name) break;
            int forms = s.count("player") + s.count("death") + s.count("player_fade");
            ASSERT_EQ(forms, 1) << name << " frame " << f;
            ASSERT_GE(s.game().g.deaths, 0);
        }
    }
}

}  // namespace
}  // namespace orb::test
