#pragma once
// Getting a game ready to run: room layouts, --set values, the first room.
#include <string>
#include <utility>
#include <vector>

namespace orb {

struct Game;
struct GameGlobals;

// Folder of the game's data (room files): $ORBIVANE_DATA, else the build's data folder.
std::string dataDir();
// Loads data/rooms/*.room for every room, then each override file in turn.
bool loadRoomLayouts(Game& game, const std::vector<std::string>& overrideFiles, std::string& error);
// Checks and applies FIELD=VALUE settings to the globals (numbers for number fields).
bool applyGlobalSets(GameGlobals& g, const std::vector<std::pair<std::string, std::string>>& sets,
                     std::string& error);
// Registers every kind and room; returns the name of a missing kind, or "".
std::string registerGame(Game& game);

}  // namespace orb
