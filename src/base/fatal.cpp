/*
 * Prints the message to stderr, flushes it, then aborts without returning to the caller.
 */
#include "base/fatal.hpp"

#include <cstdio>
#include <cstdlib>

namespace orb {

void internalError(const std::string& what) {
    std::fprintf(stderr, "orbivane: internal error: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace orb
