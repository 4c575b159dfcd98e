#pragma once
// A 64-bit digest of a file's bytes (FNV-1a), to tell a data file that is byte for byte the
// one the build shipped with from one that was changed. Not a guard against a deliberate
// forgery: a player who can forge a layout can edit the progress file too.
#include <cstdint>
#include <string_view>

namespace orb {

constexpr std::uint64_t kDigestOffset = 0xCBF29CE484222325ull;
constexpr std::uint64_t kDigestPrime = 0x100000001B3ull;

constexpr std::uint64_t contentDigest(std::string_view bytes) {
    std::uint64_t h = kDigestOffset;
    for (char c : bytes) {
        h ^= std::uint64_t(static_cast<unsigned char>(c));
        h *= kDigestPrime;
    }
    return h;
}

}  // namespace orb
