// Orbivane: play in a window, or run headless from an input script.
#include <cstdio>
#include <string>
#include <vector>

#include "game/app/command_line.hpp"
#include "game/app/headless_run.hpp"
#include "game/app/verify.hpp"
#include "platform/atomic_file.hpp"

#ifdef ORBIVANE_HAS_SDL
#include "windowed_run.hpp"
#endif

// The first option that applies decides the run, in the order help, version, verify, headless,
// window. With both help and version set, only the usage text is printed.
int main(int argc, char** argv) {
    orb::ignoreFileSizeSignal();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = orb::parseCommandLine(args, error);
    if (!options) {
        orb::reportError(error);
        return 2;
    }
    if (options->help) {
        std::fputs(orb::usageText(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("orbivane %s\n", ORBIVANE_VERSION);
        return 0;
    }
    if (!options->verify.empty()) return orb::runVerify(options->verify);
    if (options->headless) return orb::runHeadless(*options);
#ifdef ORBIVANE_HAS_SDL
    return orb::runWindowed(*options);
#else
    // Reached only when no earlier mode was chosen; the exit code 2 is the same as for a command
    // line that fails to parse.
    std::fprintf(stderr, "orbivane: this build has no window; use --headless\n");
    return 2;
#endif
}
