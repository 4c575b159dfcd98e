/*
 * Expands a seed into the generator's state and draws whole numbers and list entries from next().
 */
#include "engine/rng.hpp"

namespace orb {

namespace {
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Rng::reseed(std::uint64_t seed) {
    std::uint64_t x = seed;
    // The generator needs a state that is not all zero, which this mixing gives even for seed 0.
    for (auto& s : s_) s = splitmix(x);
}

std::uint64_t Rng::below(std::uint64_t n) {
    if (n == 0) return 0;
    // Rejection keeps every value equally likely.
    std::uint64_t limit = ~std::uint64_t(0) - (~std::uint64_t(0) % n);
    std::uint64_t v;
    // For n = 10 just the top six values are redrawn.
    do { v = next(); } while (v >= limit);
    return v % n;
}

double Rng::choose(std::initializer_list<double> values) {
    auto i = below(values.size());
    return *(values.begin() + i);
}

}  // namespace orb
