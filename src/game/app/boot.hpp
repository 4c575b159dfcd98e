#pragma once
// Getting a game ready to run: room layouts, --set values, the first room.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/command_line.hpp"
#include "game/core/rooms.hpp"
#include "platform/input_script.hpp"

namespace orb {

struct Game;
struct GameGlobals;
struct Services;
class AudioService;
class WindowService;
class StoreService;
class ConsoleService;
class InputState;
class InputRecorder;
class SaveFolder;

// What the machine lends a game: the SDL backend's window and sound device, the headless
// stand-ins, or the silent ones of the ghost's hidden run. The input and the saved data
// belong to the run itself.
struct Machine {
    AudioService* audio = nullptr;
    WindowService* window = nullptr;
    StoreService* store = nullptr;
    ConsoleService* console = nullptr;
    std::function<std::uint64_t()> clock;  // "reseed from the clock"
};

// Every service a game runs on: the machine's, with the run's own input and saved data.
Services gameServices(const Machine& machine, InputState& input, SaveFolder& files);

// How a game starts: like `--room ROOM --seed SEED --set ...` with the --room-file overrides.
// The ghost's hidden run starts `alongside` the live game instead: on its images and room
// layouts (a --room-file included), drawing no pixels, keeping no attempt log, with no ghost
// of its own. `rooms` is the room table it plays (a test's may have more rows than the
// built-in one; the ghost's run plays the live game's).
struct GameStart {
    std::uint64_t seed = 1;
    std::string room;  // empty: the start-up room leads on as without --room
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<std::string> roomFiles;
    const Game* alongside = nullptr;
    std::span<const RoomRow> rooms = kRooms;
};
GameStart gameStartOf(const Options& o, std::uint64_t seed);

// Folder of the game's data (room files): $ORBIVANE_DATA, else the folder installed beside
// the executable (../share/orbivane from bin/), else the build's data folder.
std::string dataDir();
// Loads data/rooms/*.room for every room, then each override file in turn; a room the ship
// flies in needs its layout from one of them.
bool loadRoomLayouts(Game& game, const std::vector<std::string>& overrideFiles, std::string& error);
// Checks and applies FIELD=VALUE settings to the globals (numbers for number fields).
bool applyGlobalSets(GameGlobals& g, const std::vector<std::pair<std::string, std::string>>& sets,
                     std::string& error);
// Registers every kind and room; returns the name of a missing kind, or "".
std::string registerGame(Game& game);

// What a run checks before it makes or writes anything: the --set values and the input
// script, which it reads into `script`.
bool checkRunOptions(const Options& o, std::optional<InputScript>& script, std::string& error);
// The one start-up of every game, windowed, headless or hidden behind the ghost: the game on
// the given services, its kinds and rooms registered, the room layouts loaded (or shared),
// launched into its first room, the --set values applied and the room asked for gone to.
// Null, with `error` set, on failure.
std::unique_ptr<Game> startGame(const Services& sv, const GameStart& start, std::string& error);
// The one frame step of every game, once the device state of frame `frame` (counted from 1,
// the program's first) is in the game's input: the script's events of the frame, the
// recording, the attempt's log around the frame itself, and sound time.
void playFrame(Game& game, long long frame, InputScript* script, InputRecorder* recorder);

}  // namespace orb
