#pragma once
// The game's one random generator: our own uniform functions so runs repeat on every
// standard library. "Reseed from the clock" takes the platform clock value from the caller.
#include <cstdint>
#include <initializer_list>

namespace orb {

class Rng {
public:
    explicit Rng(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    // xoshiro256**; inline, since visual effects draw many numbers per entity each frame.
    std::uint64_t next() {
        const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const std::uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }
    // Uniform real in [lo, hi).
    double real(double lo, double hi) {
        const double unit = double(next() >> 11) * (1.0 / 9007199254740992.0);  // [0, 1) with 53 bits
        return lo + (hi - lo) * unit;
    }
    // Uniform whole number in [0, n).
    std::uint64_t below(std::uint64_t n);
    // One of the given values, equal chances.
    double choose(std::initializer_list<double> values);

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t s_[4];
};

}  // namespace orb
