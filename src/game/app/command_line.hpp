#pragma once
// The executable's flags.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orb {

struct Options {
    bool headless = false;
    long long frames = -1;
    std::string saveDir;  // empty: the platform's per-user data folder
    std::string room;
    std::vector<std::string> roomFiles;
    std::vector<std::pair<std::string, std::string>> sets;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string input, record, dump, trace, screenshot;
    bool storeRecording = true;  // headless default; --store none makes the service absent
    bool printHash = false;      // headless: print the gameplay state hash of the last frame
    std::string verify;          // a replay file to re-simulate and check (alone)
    bool help = false, version = false;
    bool timer = false;  // talk to the speedrun timer's server
    int timerPort = 0;   // 0: config.cfg's timerPort, else the timer's usual port
};

// On a bad argument returns nullopt and sets error to a one-line message.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* usageText();

// The text with every control character, and every byte that is not part of a printable
// UTF-8 character, written as \xNN: an argument or a file's bytes quoted in a message can
// then neither break the line nor drive the terminal.
std::string oneLine(std::string_view text);
// "orbivane: MESSAGE" on stderr, as one line.
void reportError(std::string_view message);

}  // namespace orb
