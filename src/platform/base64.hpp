#pragma once
// Base64 (RFC 4648 standard alphabet, '=' padding) for binary data kept in text save files.
#include <optional>
#include <string>
#include <string_view>

namespace orb {

std::string base64Encode(std::string_view bytes);

// The decoded bytes, or nullopt for anything the encoder could not have produced: characters
// outside the alphabet, a length that is not a multiple of four, padding anywhere but the end,
// or non-zero leftover bits before the padding. Whitespace around the text is ignored.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace orb
