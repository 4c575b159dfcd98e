#pragma once
#include "game/app/command_line.hpp"

namespace orb {

// A whole headless run: frames, then the dump and screenshot. Returns the exit status.
int runHeadless(const Options& options);

}  // namespace orb
