#pragma once
#include <memory>
#include <string>

#include "game/app/command_line.hpp"
#include "platform/input_script.hpp"

namespace orb {

struct Game;

// Everything a run needs besides the window: the services and the game, ready at its first room.
class Session {
public:
    ~Session();
    // Builds services for a headless run or the caller's own (windowed) ones.
    static std::unique_ptr<Session> create(const Options& options, std::string& error);
    Game& game();
    // One frame: device state from the script, the frame itself, sound time.
    void frame();
    long long framesRun() const { return frames_; }
    // Replaces the input script (tests build scripts in memory).
    void setScript(InputScript script);
    struct Parts;
    std::unique_ptr<Parts> parts;

private:
    long long frames_ = 0;
};

// A whole headless run: frames, then the dump and screenshot. Returns the exit status.
int runHeadless(const Options& options);

}  // namespace orb
