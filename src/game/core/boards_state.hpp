#pragma once
// What the game knows of the online board this run (game/modes/online_boards.hpp fills it):
// the line the result screen shows about the last upload, the boards' best times the level
// select shows, and a board's best run downloaded to be raced as the ghost. None of it is
// play: the state hash, dumps' play state and replays never read it.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orb {

// A board's first entry, as the level select shows it.
struct BoardBest {
    std::string name;
    std::string timeText;
    long long id = 0;  // its replay's number on the board
};

struct BoardsState {
    // What the result screen says about the board for the run just ended ("" : nothing).
    std::string resultLine;
    // Best replays kept this frame (their file names), uploaded once the frame is over.
    std::vector<std::string> kept;
    // The boards' best entries by board name, as last fetched this run; an empty board has
    // an entry with no name.
    std::map<std::string, BoardBest> bests;
    bool bestsAsked = false;  // fetched once a run, on the first visit of the level select
    // "Race the best": the room whose best run is being fetched, what the level select says
    // about it meanwhile, and the run once it is here and checked.
    std::string raceRoom;
    std::string raceLine;
    struct Race {
        std::string room;
        std::string replay;  // the replay file's text
    };
    std::optional<Race> race;
    bool raceStart = false;  // the run is here: the level select starts the level
    // config.cfg's boardsUrl and boardsName, read on first need and kept as the Online page
    // changes them.
    std::optional<std::string> url, name;
    // Tags of calls in flight, by what they are for.
    std::map<int, std::string> calls;
    int nextTag = 1;
};

}  // namespace orb
