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
    std::uint64_t next();
    // Uniform real in [lo, hi).
    double real(double lo, double hi);
    // Uniform whole number in [0, n).
    std::uint64_t below(std::uint64_t n);
    // One of the given values, equal chances.
    double choose(std::initializer_list<double> values);

private:
    std::uint64_t s_[4];
};

}  // namespace orb
