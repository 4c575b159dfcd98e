// Whole numbers from a developer tool's command line. The whole text has to be the number and
// it has to lie in [lo, hi]; anything else ("12x", "", a number too large for the type) is
// refused, so a mistyped flag stops the tool with its usage instead of running with a guess.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace orb::tools {

inline std::optional<long long> wholeNumberArg(std::string_view text, long long lo, long long hi) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < lo || value > hi) return std::nullopt;
    return value;
}

}  // namespace orb::tools
