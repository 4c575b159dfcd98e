#pragma once
// What the game tells speedrun timers: the timer server's commands (opt-in) and the state
// block auto splitters read out of memory (always written), both once per frame after the
// frame has run, so they show the state a dump of that frame shows.
#include <memory>
#include <string>
#include <vector>

#include "game/app/command_line.hpp"

namespace orb {

struct Game;
struct GameGlobals;
class TimerClient;

// The run clock (60 frames a second) as the timer server reads a time: H:MM:SS.mmm, the
// milliseconds cut, never rounded up past the frame.
std::string timerTimeText(double frames);

// Turns the run's progress into the timer server's commands: starttimer on the run's first
// thrust (then pausegametime, so the timer shows game time only as we set it), setgametime
// as the clock moves on and whenever it stops, split on each level end, reset when the run
// starts again.
class TimerCommands {
public:
    // Appends this frame's commands to `out`.
    void frame(const GameGlobals& g, std::vector<std::string>& out);

private:
    bool started_ = false;
    double lastClock_ = 0, lastSent_ = -1;
    long long lastLevelEnds_ = 0;
};

class SpeedrunLink {
public:
    // The settings of config.cfg and the flags; windowed runs may turn the client on from
    // config.cfg, headless runs only with --timer.
    SpeedrunLink(Game& game, const Options& o, bool windowed);
    ~SpeedrunLink();
    void frame(Game& game);

private:
    std::unique_ptr<TimerClient> client_;
    TimerCommands commands_;
    std::vector<std::string> lines_;
};

}  // namespace orb
