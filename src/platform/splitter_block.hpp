#pragma once
// The state block that auto splitters read out of the running game's memory, and the
// routines that read it from outside (the reference reader, tests). The layout is a contract
// with tools written by others: change it only together with kSplitterLayoutVersion and
// docs/SPEEDRUN.md.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace orb {

inline constexpr char kSplitterMagic[16] = {'O', 'r', 'b', 'i', 'v', 'a', 'n', 'e',
                                            'T', 'i', 'm', 'e', 'r', 'B', 'l', 'k'};
inline constexpr std::uint32_t kSplitterLayoutVersion = 1;

namespace splitterFlag {
inline constexpr std::uint8_t runStarted = 1;   // the run's first thrust was made
inline constexpr std::uint8_t levelWon = 2;     // the level-won fade runs
inline constexpr std::uint8_t runFinished = 4;  // the run reached its result screen
inline constexpr std::uint8_t paused = 8;
}  // namespace splitterFlag

// Native byte order (little-endian on every machine the game ships for), no padding.
struct SplitterFields {
    std::uint8_t updating = 0;  // 1 while the game rewrites the block
    std::uint8_t flags = 0;     // splitterFlag bits
    std::uint8_t gameMode = 0;  // 0 unlimited, 1 arcade, 2 challenge, 3 speedrun, 4 solo
    std::uint8_t soloMode = 0;  // 0 practice, 1 solospeedrun, 2 yolo
    std::int32_t roomIndex = 0;
    std::uint64_t frame = 0;     // frames since launch, as state dumps count them
    std::uint64_t runFrames = 0;  // the run clock (60 frames a second)
    std::uint64_t deaths = 0;
};

struct SplitterLayout {
    char magic[16];
    std::uint32_t version;
    std::uint32_t reserved;  // 0
    SplitterFields fields;
};
static_assert(sizeof(SplitterLayout) == 56);
static_assert(offsetof(SplitterLayout, fields) == 24);
static_assert(offsetof(SplitterLayout, fields) + offsetof(SplitterFields, frame) == 32);

// The game's copy. Published (magic and version written) only by the frame loop of the game
// the player sees, so a hidden simulation or a copy of the globals never looks like a second
// game to a reader; the magic is wiped when the block ends.
class SplitterBlock {
public:
    SplitterBlock();
    ~SplitterBlock();
    // A copy of the globals is not the published block.
    SplitterBlock(const SplitterBlock&) : SplitterBlock() {}
    SplitterBlock& operator=(const SplitterBlock&) { return *this; }

    // Rewrites the block: "updating" is set first and cleared last, so a reader that sees it
    // clear, and the same bytes twice, has one frame's values.
    void publish(const SplitterFields& values);
    const SplitterLayout& layout() const { return layout_; }

private:
    SplitterLayout layout_;
};

// Lets any process of the same user read this one's memory (Linux with the Yama module:
// PR_SET_PTRACER_ANY). It loosens the process's protection, so only the player's own setting
// asks for it. Empty when such a process may now read the game (also where no Yama module
// restricts it in the first place); otherwise why it may not.
std::string allowAnyTracer();

// Reading another process's block: the address of the block in process `pid` (found by its
// magic and version in the process's writable memory), and one consistent read of it.
struct FoundBlock {
    std::uint64_t address = 0;
    SplitterLayout block{};
};
enum class ReadError { none, noProcess, notPermitted, notFound, unreadable };
std::optional<FoundBlock> findSplitterBlock(int pid, ReadError& error);
std::optional<SplitterLayout> readSplitterBlock(int pid, std::uint64_t address, ReadError& error);
std::string readErrorText(ReadError e, int pid);

}  // namespace orb
