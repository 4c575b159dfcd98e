#pragma once
// Misuse of the game's own tables (a kind registered twice, a room index or an image name
// that does not exist, the fields of one kind asked of another) is a fault in the code, not
// in outside input: it stops the game at once with a message naming it.
#include <string>

namespace orb {

[[noreturn]] void internalError(const std::string& what);

}  // namespace orb
