#pragma once
// The game's context: the runtime, the global record, the random generator and the
// services of the machine. Every handler receives it.
#include <cstdint>
#include <functional>
#include <string>

#include "base/fatal.hpp"
#include "engine/canvas.hpp"
#include "base/image_store.hpp"
#include "engine/kinds.hpp"
#include "engine/rng.hpp"
#include "engine/runtime.hpp"
#include "engine/solid_surface.hpp"
#include "game/core/assists.hpp"
#include "game/core/attempt_log.hpp"
#include "game/core/boards_state.hpp"
#include "game/core/game_globals.hpp"
#include "game/core/ghost_run.hpp"
#include "game/core/kind_sets.hpp"
#include "game/core/rooms.hpp"
#include "platform/input_state.hpp"
#include "platform/save_folder.hpp"
#include "platform/services.hpp"

#ifndef ORBIVANE_BUILD_PLATFORM
#define ORBIVANE_BUILD_PLATFORM 2
#endif
#ifndef ORBIVANE_BUILD_MOBILE
#define ORBIVANE_BUILD_MOBILE 1
#endif
#ifndef ORBIVANE_BUILD_DEMO
#define ORBIVANE_BUILD_DEMO 0
#endif

namespace orb {

class BoardClient;

// The build flags: 0 Switch, 1 Steam desktop, 2 any other build; touch build; demo build.
struct BuildFlags {
    double platform = ORBIVANE_BUILD_PLATFORM;
    double mobile = ORBIVANE_BUILD_MOBILE;
    double demo = ORBIVANE_BUILD_DEMO;
};

struct Services {
    InputState* input = nullptr;
    AudioService* audio = nullptr;
    SaveFolder* files = nullptr;
    StoreService* store = nullptr;
    ConsoleService* console = nullptr;
    WindowService* window = nullptr;
    // The online board's client (platform/board_client); none in the ghost's hidden run and
    // in games that tests make.
    BoardClient* boards = nullptr;
    std::function<std::uint64_t()> clock;  // "reseed from the clock"; headless: the frame count
};

struct Game {
    // `rooms` is the room table the game plays (the built-in one, or a test's with more rows);
    // it is only viewed, so it outlives the game.
    Game(const Services& services, BuildFlags build, std::uint64_t seed, std::span<const RoomRow> rooms = kRooms);
    // A game that shares the images of another instead of making its own (the ghost's run).
    Game(const Services& services, BuildFlags build, std::uint64_t seed, const ImageStore& sharedImages,
         std::span<const RoomRow> rooms);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Services sv;
    BuildFlags build;
    std::span<const RoomRow> rooms;  // the room table, row r for room index r
    KindTable kinds;
    ImageStore images;
    Canvas canvas;
    SolidSurface surface;  // the walls' texture and light, laid on after they are drawn
    Runtime rt;
    GameGlobals g;
    Rng rng;
    KindSets kindSets;  // each subsystem's kind ids (game/core/kind_sets.hpp)
    // Starts the hidden run of the stored best of this room (a timed single-level attempt's
    // ghost); empty in the hidden run itself, so a ghost never has a ghost.
    GhostMaker makeGhost;
    AttemptLog attempt;  // the input of the timed attempt being played (game/speedrun/attempt.hpp)
    // True when every loaded room layout is the one this build ships (game/core/room_digests).
    // A modified game plays as usual but keeps no records, achievements or best replays and
    // uploads nothing; its result screens say so.
    bool ownLayouts = false;
    AssistSettings assists;  // the Assist and Comfort pages' choices (game/core/assists.hpp)
    // Which assists this attempt has flown with since its run start; any of them keeps its
    // results from being saved.
    struct AssistMarks {
        bool speed = false, lives = false, thrust = false;
        bool any() const { return speed || lives || thrust; }
    } assisted;
    bool thrustLatched = false;  // toggled thrust: on until the next press
    BoardsState online;          // the online board this run (game/modes/online_boards.hpp)

    InputState& input() { return *sv.input; }
    AudioService& audio() { return *sv.audio; }
    SaveFolder& files() { return *sv.files; }
    StoreService& store() { return *sv.store; }
    ConsoleService& console() { return *sv.console; }
    WindowService& window() { return *sv.window; }
    int room() const { return rt.room(); }
    // The image the code names; stops the game for a name no image has.
    const Image* image(const std::string& name) const {
        if (const Image* img = images.find(name)) return img;
        internalError("no image is named '" + name + "'");
    }
};

}  // namespace orb
