#pragma once
// Getting a game ready to run: room layouts, --set values, the first room.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/command_line.hpp"
#include "platform/input_script.hpp"

namespace orb {

struct Game;
struct GameGlobals;
struct Services;

// Folder of the game's data (room files): $ORBIVANE_DATA, else the folder installed beside
// the executable (../share/orbivane from bin/), else the build's data folder.
std::string dataDir();
// Loads data/rooms/*.room for every room, then each override file in turn.
bool loadRoomLayouts(Game& game, const std::vector<std::string>& overrideFiles, std::string& error);
// Checks and applies FIELD=VALUE settings to the globals (numbers for number fields).
bool applyGlobalSets(GameGlobals& g, const std::vector<std::pair<std::string, std::string>>& sets,
                     std::string& error);
// Registers every kind and room; returns the name of a missing kind, or "".
std::string registerGame(Game& game);

// What a run checks before it makes or writes anything: the --set values and the input
// script, which it reads into `script`.
bool checkRunOptions(const Options& o, std::optional<InputScript>& script, std::string& error);
// The one start-up of every run, windowed or headless: the game on the given services, its
// kinds and rooms registered, the room layouts loaded, launched into its first room, the
// --set values applied and the --room asked for. Null, with `error` set, on failure.
std::unique_ptr<Game> startGame(const Services& sv, const Options& o, std::uint64_t seed, std::string& error);

}  // namespace orb
