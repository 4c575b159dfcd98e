#pragma once
// A timed single-level attempt won with a given run clock, over and over in one game: the
// fixture's level4 has no pickups, so it is won on its first frame, and the clock is set on
// the win as if the flight had taken that long. Each attempt is logged and, when it is a new
// best, kept with its replay as in the shipped level.
#include "game/core/game_modes.hpp"
#include "game/core/run_start.hpp"
#include "scenario.hpp"

namespace orb::test {

inline std::unique_ptr<Scenario> timedAttemptGame(const std::string& saveDir) {
    auto s = std::make_unique<Scenario>(std::vector<std::string>{"--room-file", fixture("level/won_at_once_level4.room"),
                                                                 "--room", "room_mainMenu", "--set", "gameMode=solo",
                                                                 "--set", "soloMode=solospeedrun"},
                                        saveDir);
    keepAsShipped(*s);
    s->run(2);
    return s;
}

// Plays one attempt to its result screen; false when it did not get there.
inline bool winTimedAttempt(Scenario& s, double runClock) {
    Game& game = s.game();
    runStart(game);
    game.rt.gotoRoom(game.rt.roomIndex("level4"));
    for (int i = 0; i < 10 && s.count("win") == 0; ++i) s.run(1);
    if (s.count("win") == 0) return false;
    game.g.timeCounter = runClock;
    for (int i = 0; i < 100 && s.room() == "level4"; ++i) s.run(1);
    s.run(1);  // the frame after the level end's writes
    return s.room() == "room_soloRunResults";
}

}  // namespace orb::test
