#pragma once
// Where the running program's executable lies, so an installed game finds the data
// installed beside it wherever its prefix was moved.
#include <string>

namespace orb {

// The folder holding the running executable (symbolic links resolved), or "" when the
// system does not say.
std::string executableDir();

}  // namespace orb
