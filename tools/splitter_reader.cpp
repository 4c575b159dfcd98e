// The reference reader of the state block for auto splitters: finds the block in a running
// game by its magic text, reads it consistently and prints its fields, one line per read.
//   splitter_reader PID            one read
//   splitter_reader PID --watch    a line whenever the frame count moves, until the game ends
// Exit status: 0 read, 1 no block or the game ended, 2 bad arguments, 3 not permitted.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/splitter_block.hpp"

namespace {

constexpr const char* kGameModes[] = {"unlimited", "arcade", "challenge", "speedrun", "solo"};
constexpr const char* kSoloModes[] = {"practice", "solospeedrun", "yolo"};
constexpr std::chrono::milliseconds kWatchInterval{4};

const char* nameOf(std::uint8_t v, const char* const* names, std::size_t count) {
    return v < count ? names[v] : "unknown";
}

void print(const orb::SplitterLayout& b) {
    using namespace orb::splitterFlag;
    const orb::SplitterFields& f = b.fields;
    std::printf("frame=%llu room_index=%d game_mode=%s solo_mode=%s run_frames=%llu deaths=%llu "
                "run_started=%d level_won=%d run_finished=%d paused=%d\n",
                static_cast<unsigned long long>(f.frame), f.roomIndex, nameOf(f.gameMode, kGameModes, 5),
                nameOf(f.soloMode, kSoloModes, 3), static_cast<unsigned long long>(f.runFrames),
                static_cast<unsigned long long>(f.deaths), (f.flags & runStarted) != 0, (f.flags & levelWon) != 0,
                (f.flags & runFinished) != 0, (f.flags & paused) != 0);
    std::fflush(stdout);
}

int fail(orb::ReadError e, int pid) {
    std::fprintf(stderr, "splitter_reader: %s\n", orb::readErrorText(e, pid).c_str());
    return e == orb::ReadError::notPermitted ? 3 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int pid = 0;
    const bool watch = argc == 3 && std::strcmp(argv[2], "--watch") == 0;
    const char* text = argc >= 2 ? argv[1] : "";
    const auto parsed = std::from_chars(text, text + std::strlen(text), pid);
    if ((argc != 2 && !watch) || parsed.ec != std::errc() || *parsed.ptr != '\0' || pid <= 0) {
        std::fputs("usage: splitter_reader PID [--watch]\n", stderr);
        return 2;
    }
    orb::ReadError error{};
    auto found = orb::findSplitterBlock(pid, error);
    if (!found) return fail(error, pid);
    print(found->block);
    std::uint64_t lastFrame = found->block.fields.frame;
    while (watch) {
        std::this_thread::sleep_for(kWatchInterval);
        auto block = orb::readSplitterBlock(pid, found->address, error);
        if (!block) return fail(error, pid);
        if (block->fields.frame == lastFrame) continue;
        lastFrame = block->fields.frame;
        print(*block);
    }
    return 0;
}
