#pragma once
// One run of the game, windowed or headless: the options checked, the input script, the saved
// data, the game on the machine's services, and the frame as both runs play it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/app/boot.hpp"
#include "game/app/command_line.hpp"
#include "platform/input_script.hpp"

namespace orb {

struct Game;
class InputState;

class Session {
public:
    ~Session();
    // Checks everything that can be wrong before the game writes a file or opens a window: the
    // output paths, the --set values, the input script. Null, with `error` set, on failure.
    static std::unique_ptr<Session> prepare(const Options& options, std::string& error);
    // prepare() and start() on the headless machine: no window, no sound device, the frame
    // count as the clock, the recording store and console. `rooms` is the room table the game
    // plays (a test may give one with more rows; it outlives the session).
    static std::unique_ptr<Session> create(const Options& options, std::string& error,
                                           std::span<const RoomRow> rooms = kRooms);
    // The saved-data folder of the run (--save-dir or the player's data folder).
    const std::string& saveDir() const { return saveDir_; }
    // The game on the machine's services, launched into its first room.
    bool start(const Machine& machine, std::uint64_t seed, std::string& error);
    Game& game();
    // One frame: the device state from `poll`, the game's frame step (playFrame), what the
    // timers are told. False, with nothing run, once `poll` says the player closed the window.
    bool frame(const std::function<bool(InputState&)>& poll = {});
    long long framesRun() const { return frames_; }
    // Replaces the input script (tests build scripts in memory).
    void setScript(InputScript script);
    // Writes the --record script, if one was asked for.
    bool finish(std::string& error);
    struct Parts;
    std::unique_ptr<Parts> parts;

private:
    Options options_;
    std::span<const RoomRow> rooms_ = kRooms;
    std::string saveDir_;
    long long frames_ = 0;
};

}  // namespace orb
