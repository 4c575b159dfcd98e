#pragma once
// Seeded randomness for the developer tools' trials: the same numbers on every machine and
// library, so their tables are the same on every run.
#include <cstdint>
#include <string>

namespace orb::tools {

// A small seeded generator of our own, so that the table is the same on every library.
struct Rng {
    std::uint64_t state;
    explicit Rng(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    long long between(long long lo, long long hi) { return lo + (long long)(next() % std::uint64_t(hi - lo + 1)); }
};

inline std::uint64_t nameHash(const std::string& name) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace orb::tools
