// Replay files: any text parses or gives an error; a parsed file writes back to a text that
// parses to the same file, and its events apply to every frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/speedrun/replay_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto replay = orb::parseReplayFile(text, "fuzz.replay", error);
    if (!replay) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const std::string written = orb::replayFileText(*replay);
    auto again = orb::parseReplayFile(written, "fuzz.replay", error);
    if (!again || orb::replayFileText(*again) != written) __builtin_trap();
    orb::InputState input;
    for (long long f = 1; f <= replay->frames && f <= 2000; ++f) {
        input.beginFrame();
        replay->script.apply(f, input);
    }
    return 0;
}
