#pragma once
#include <string>
namespace orb {
struct Game;
// `loadSave`: the load screen, with the saved run's rows and LOAD, BACK, DELETE, or the
// notice that there is no saved data.
void registerLoadSave(Game& game);
// The progress figure of a save made in `room`: the share of the eleven main levels won
// before it, as "36.36%" (whole values without decimals). Saves from beyond the main levels
// (secret levels through the gate, the hidden level) read "100%".
std::string progressText(double room);
}  // namespace orb
