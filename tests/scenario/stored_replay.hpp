#pragma once
// A stored replay (data/replays/NAME.input) moved to start in a room entered at the end of
// frame `entered`: a stored replay is made for a room entered at the end of frame 1, so
// chained replays can fly one room after another in one run.
#include <fstream>
#include <sstream>
#include <string>

namespace orb::test {

inline std::string storedReplayFrom(const std::string& name, long long entered) {
    std::ifstream in(std::string(ORBIVANE_DATA_DIR) + "/replays/" + name + ".input");
    std::string line, out;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        long long frame = 0;
        std::string rest;
        if (line.empty() || line[0] == '#' || !(words >> frame)) continue;
        std::getline(words, rest);
        out += std::to_string(frame + entered - 1) + rest + "\n";
    }
    return out;
}

}  // namespace orb::test
