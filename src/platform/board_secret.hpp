#pragma once
// The player's board secret: made on first use from the system's random source and kept in
// the saved-data folder in a file of its own, readable by the player alone. It claims the
// player's name on a board; it is never shown, logged or put in an address.
#include <optional>
#include <string>

namespace orb {

constexpr const char* kBoardSecretFile = "boards.secret";

// The secret kept in `saveDir`, made and written (atomically, owner-only) when there is none.
// Nullopt, with `why` set, when none is kept and none could be written, or the file holds
// something that is no secret of ours.
std::optional<std::string> boardSecret(const std::string& saveDir, std::string& why);

}  // namespace orb
