#pragma once
// Reals to and from text as std::from_chars and std::to_chars do (the C locale, the shortest
// text that reads back as the same value). Where the standard library lacks the real forms
// (the browser build's), the portable versions below stand in; they give the same text and
// the same values, which the unit tests check against the standard library's.
#include <charconv>
#include <cstdint>
#include <cstring>

namespace orb {

// The general format: an optional '-', digits with an optional point and exponent, or
// inf, infinity, nan, nan(chars). No leading blanks, no '+', no hexadecimal.
std::from_chars_result realFromChars(const char* first, const char* last, double& value);
// The shortest text that reads back as `value`, plain or with an exponent, whichever is shorter.
std::to_chars_result realToChars(char* first, char* last, double value);

namespace portable {
std::from_chars_result realFromChars(const char* first, const char* last, double& value);
std::to_chars_result realToChars(char* first, char* last, double value);
}  // namespace portable

// The bits of a real (std::bit_cast where every library has it).
inline std::uint64_t realBits(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

}  // namespace orb
