#pragma once
#include "game/app/command_line.hpp"
namespace orb {
// Plays in a window until the player closes it. Returns the exit status.
int runWindowed(const Options& options);
}  // namespace orb
