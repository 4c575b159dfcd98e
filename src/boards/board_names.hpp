#pragma once
// The names players post under and the secrets that prove a name is theirs.
#include <string>

namespace orb::boards {

constexpr std::size_t kMaxNameLength = 16;
constexpr std::size_t kMinSecretLength = 16;
constexpr std::size_t kMaxSecretLength = 256;

// "" when `name` may stand on a board, else why not. A name is 1..16 characters of ASCII
// letters, digits, space, '_', '-' and '.', with no space at either end and no two spaces
// side by side: one script only, so no name can pass for another in a look-alike letter.
std::string nameProblem(const std::string& name);

// "" when `secret` is usable as a player's secret (16..256 printable ASCII characters), else why not.
std::string secretProblem(const std::string& secret);

}  // namespace orb::boards
