/*
 * Picks the save folder from the environment, passing over a variable that is unset, empty or not
 * absolute.
 */
#include "platform/save_location.hpp"

#include <cstdlib>

namespace orb {

std::string defaultSaveDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/orbivane";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.local/share/orbivane";
    return "orbivane-data";
}

}  // namespace orb
