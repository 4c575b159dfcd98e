#pragma once
#include <string>
namespace orb {
// The per-user data folder of the platform for the game's saved data
// ($XDG_DATA_HOME/orbivane, else ~/.local/share/orbivane; "./orbivane-data" as a last resort).
std::string defaultSaveDir();
}  // namespace orb
