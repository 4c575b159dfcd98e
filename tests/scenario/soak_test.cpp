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

// Every death is counted once: `deaths` goes up by one in the frame the ship turns into its
// explosion, and never otherwise.
TEST(Soak, RandomFlightsThroughEveryLevel) {
    for (const RoomRow& row : kRooms) {
        if (!fliesIn(row.kind) || row.kind == RoomKind::test) continue;
        const std::string name(row.name);
        const int room = row.id;
        Scenario s({"--room", name, "--seed", std::to_string(room)});
        s.script(randomFlight(std::uint64_t(room) * 7919));
        s.run(1);
        double deaths = s.game().g.deaths;
        int exploding = s.count("death");
        for (int f = 2; f <= kFrames && s.room() == name; ++f) {
            s.run(1);
            if (s.room() != name) break;
            int forms = s.count("player") + s.count("death") + s.count("player_fade");
            ASSERT_EQ(forms, 1) << name << " frame " << f;
            const bool died = s.count("death") > exploding;
            ASSERT_EQ(s.game().g.deaths, deaths + (died ? 1 : 0)) << name << " frame " << f;
            deaths = s.game().g.deaths;
            exploding = s.count("death");
        }
    }
}

}  // namespace
}  // namespace orb::test
